#pragma once

#include <cstdint>

namespace mc {

// An opaque colour. Configuration files and owners keep colours as the window system's colour
// values (0x00BBGGRR); FromColorRef and ToColorRef convert.
struct Colour {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  static constexpr Colour FromColorRef(uint32_t value) {
    return {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>((value >> 8) & 0xFF),
            static_cast<uint8_t>((value >> 16) & 0xFF)};
  }
  constexpr uint32_t ToColorRef() const { return r | (g << 8) | (static_cast<uint32_t>(b) << 16); }
  // As an opaque premultiplied pixel of a Bitmap.
  constexpr uint32_t ToArgb() const { return 0xFF000000u | (static_cast<uint32_t>(r) << 16) | (g << 8) | b; }
  bool operator==(const Colour&) const = default;
};

// The system colours that windows and controls draw with.
enum class SysColour { kWindow, kWindowText, kButtonFace, kButtonText, kButtonHighlight, kGrayText };

}  // namespace mc
