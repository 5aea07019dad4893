#include "res/GameTemplates.h"

#include <algorithm>
#include <cmath>

#include "platform/ComboBox.h"
#include "platform/Codepage.h"
#include "platform/Edit.h"
#include "platform/WindowStyle.h"

namespace mc::res {

DialogTemplate GameDialogTemplate() {
  DialogTemplate t;
  t.id = 107;
  t.style = kStylePopup | kStyleVisible | kStyleClipChildren | kStyleClipSiblings | kDialogStyleSetFont;
  t.fontFaceGbk = Utf8ToGbk("宋体");
  t.fontPoints = 9;
  t.dialogUnits = Rect{0, 0, 320, 200};
  return t;
}

DialogTemplate AccountBarTemplate() {
  DialogTemplate t;
  t.id = 235;
  t.style = uint32_t{kStyleChild} | kDialogStyleSetFont;
  t.fontFaceGbk = "MS Shell Dlg";
  t.fontPoints = 8;
  t.dialogUnits = Rect{0, 0, 200, 50};
  t.controls = {
      {ControlClass::kEdit, 1030, uint32_t{kStyleVisible} | kEditAutoHScroll | kEditReadOnly, kExStyleTransparent,
       Rect{86, 7, 86 + 69, 7 + 12}},
      {ControlClass::kComboBox, 1026, kStyleVisible | kStyleVScroll | uint32_t{kComboDropDown}, 0,
       Rect{72, 21, 72 + 77, 21 + 193}},
  };
  return t;
}

// A gold ring on a night-blue disc, drawn rather than stored: 32 x 32, premultiplied.
Bitmap ProgramIcon() {
  constexpr int kSize = 32;
  constexpr double kCentre = (kSize - 1) / 2.0;
  Bitmap icon(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const double r = std::hypot(x - kCentre, y - kCentre);
      const double coverage = std::clamp(15.5 - r, 0.0, 1.0);
      if (coverage <= 0) continue;
      const bool ring = r > 10.5 && r < 13.5;
      const uint32_t rgb = ring ? 0xE0B659u : 0x1C2544u;
      const auto a = static_cast<uint32_t>(coverage * 255 + 0.5);
      const auto channel = [&](int shift) { return (((rgb >> shift) & 0xFFu) * a / 255) << shift; };
      icon.SetPixel(x, y, (a << 24) | channel(16) | channel(8) | channel(0));
    }
  }
  return icon;
}

}  // namespace mc::res
