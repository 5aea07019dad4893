#pragma once

#include <cstdint>

namespace mc {

// How a layer bitmap is composed onto the desktop.
struct BlendFunction {
  uint8_t op = 0;  // 0: source over
  uint8_t flags = 0;
  uint8_t constantAlpha = 255;
  uint8_t alphaFormat = 0;  // kAlphaFormatSource: the bitmap carries premultiplied per-pixel alpha
  bool operator==(const BlendFunction&) const = default;
};
inline constexpr uint8_t kAlphaFormatSource = 1;

// What SetLayeredWindowAttributes applies.
enum LayeredFlags : unsigned { kLayeredColourKey = 0x1, kLayeredAlpha = 0x2 };

}  // namespace mc
