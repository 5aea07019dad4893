#include "platform/DoubleClick.h"

#include <cstdlib>

namespace mc {

bool DoubleClickTracker::IsSecondPress(uint64_t handle, uint32_t timeMs, Point screen, const DoubleClickRule& rule) {
  // Unsigned difference: the tick count may wrap between the two presses.
  const bool second = pending_ && handle == handle_ && timeMs - timeMs_ <= rule.timeMs &&
                      std::abs(screen.x - where_.x) <= rule.distance && std::abs(screen.y - where_.y) <= rule.distance;
  pending_ = !second;
  handle_ = handle;
  timeMs_ = timeMs;
  where_ = screen;
  return second;
}

}  // namespace mc
