#pragma once

#include "platform/Geometry.h"

namespace mc {

class Window;

// Whether a window may follow the pointer now (a maximised or full-screen window stays put).
enum class DragAllowed { kNo, kYes };

// Moving a borderless window by its client area: while the left button alone is held, the
// window follows the pointer. The window hands its button and pointer messages here first.
// The pointer's last point seen is the one from before the press, so the window keeps the
// pointer where it was pressed.
class WindowDrag {
 public:
  explicit WindowDrag(Window& window) : window_(window) {}
  WindowDrag(const WindowDrag&) = delete;
  WindowDrag& operator=(const WindowDrag&) = delete;

  // The press captures the pointer, so the moves reach the window wherever the pointer goes.
  void ButtonDown();
  void ButtonUp();
  // True when the move moved the window and is used up; false when the window handles it as usual.
  bool MouseMove(unsigned flags, Point point, DragAllowed allowed);

 private:
  Window& window_;
  Point lastSeen_;  // client coordinates
};

}  // namespace mc
