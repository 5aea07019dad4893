#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Font.h"
#include "platform/Geometry.h"

namespace mc {

// Styles in the low word that only dialogs have.
enum DialogStyle : uint32_t {
  kDialogStyleFixedSys = 0x0008,
  kDialogStyleSetFont = 0x0040,
  kDialogStyleModalFrame = 0x0080,
};

// A control of a dialog's template, made with the dialog before its OnInitDialog.
enum class ControlClass { kEdit, kComboBox };
struct DialogControl {
  ControlClass controlClass = ControlClass::kEdit;
  int id = 0;
  uint32_t style = 0;    // WindowStyle bits and the class's own low word
  uint32_t exStyle = 0;  // WindowExStyle bits
  Rect dialogUnits;
};

// A dialog as its resource describes it. Position and size are in dialog units: a quarter of
// the font's average character width across, an eighth of its height down.
struct DialogTemplate {
  int id = 0;
  uint32_t style = 0;    // WindowStyle and DialogStyle bits
  uint32_t exStyle = 0;  // WindowExStyle bits
  std::string captionGbk;
  std::string fontFaceGbk;
  int fontPoints = 8;
  Rect dialogUnits;
  std::vector<DialogControl> controls;
};

// Dialog units to pixels for a dialog whose font has `metrics`, rounding to the nearest pixel.
inline Rect DialogUnitsToPixels(const Rect& units, const FontMetrics& metrics) {
  const auto scale = [](int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
  };
  return Rect{scale(units.left, metrics.averageCharWidth, 4), scale(units.top, metrics.height, 8),
              scale(units.right, metrics.averageCharWidth, 4), scale(units.bottom, metrics.height, 8)};
}

}  // namespace mc
