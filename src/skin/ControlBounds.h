#pragma once

#include <cstdint>

#include "platform/Geometry.h"

namespace mc {

// Controls are placed from the skin's configuration, whose numbers can be anything a 32-bit
// number holds. A page 32767 pixels square would cost gigabytes to show, and x + width can
// overflow, so every control's rectangle is held to what a screen can show: no side longer
// than kMaxControlSide (an 8K screen is 7680 x 4320) and a corner no further than
// kMaxControlOffset from the window's origin either way. Held this way every edge also stays
// within X11's 16-bit coordinates.
inline constexpr int32_t kMaxControlSide = 8192;
inline constexpr int32_t kMaxControlOffset = 8192;

// The rectangle (x, y, x + width, y + height) with x and y held to -kMaxControlOffset ..
// kMaxControlOffset and width and height to 0 .. kMaxControlSide. Values within the bounds are
// used as they are; a negative size gives an empty rectangle at the corner.
Rect ControlRect(int32_t x, int32_t y, int32_t width, int32_t height);

}  // namespace mc
