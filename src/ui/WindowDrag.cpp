/*
 * Shifts a window by the pointer's offset from the last client point that did not move it.
 */
#include "ui/WindowDrag.h"

#include "platform/Message.h"
#include "platform/Platform.h"
#include "toolkit/Window.h"

namespace mc {

void WindowDrag::ButtonDown() { window_.SetCapture(); }

void WindowDrag::ButtonUp() {
  if (window_.HasCapture()) window_.GetPlatform().ReleaseCapture();
}

bool WindowDrag::MouseMove(unsigned flags, Point point, DragAllowed allowed) {
  if (flags == kMkLButton && allowed == DragAllowed::kYes && point != lastSeen_) {
    // lastSeen_ stays as it is: going from (10, 10) to (13, 10) shifts the window 3 right, which
    // puts the pointer back at client (10, 10).
    window_.MoveWindow(window_.GetWindowRect().Offset(point.x - lastSeen_.x, point.y - lastSeen_.y), true);
    return true;
  }
  lastSeen_ = point;
  return false;
}

}  // namespace mc
