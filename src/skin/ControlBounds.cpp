/*
 * Clamps each number before any sum is formed, so a far edge is at most 8192 + 8192 = 16384.
 */
#include "skin/ControlBounds.h"

#include <algorithm>

namespace mc {

Rect ControlRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  const int left = std::clamp(x, -kMaxControlOffset, kMaxControlOffset);
  const int top = std::clamp(y, -kMaxControlOffset, kMaxControlOffset);
  return Rect::At({left, top}, {std::clamp(width, 0, kMaxControlSide), std::clamp(height, 0, kMaxControlSide)});
}

}  // namespace mc
