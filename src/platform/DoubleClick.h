#pragma once

#include <cstdint>

#include "platform/Geometry.h"

namespace mc {

// The desktop's double-click setting: two presses at most `timeMs` apart and at most `distance`
// pixels apart on each axis make a double click.
struct DoubleClickRule {
  uint32_t timeMs = 500;
  int distance = 4;
};

// Recognises the second press of a double click from the times and screen positions of the
// presses, the same way for every backend.
class DoubleClickTracker {
 public:
  // Whether a press on the window `handle` completes a double click with the press before it.
  // A press that completes one starts no new one: a third quick press is a first press again.
  bool IsSecondPress(uint64_t handle, uint32_t timeMs, Point screen, const DoubleClickRule& rule);

 private:
  bool pending_ = false;
  uint64_t handle_ = 0;
  uint32_t timeMs_ = 0;
  Point where_;
};

}  // namespace mc
