#pragma once

#include <cstdint>
#include <string>

#include "platform/BackendKey.h"
#include "platform/Colour.h"
#include "platform/Cursor.h"
#include "platform/Geometry.h"
#include "platform/Layered.h"
#include "platform/NonClient.h"
#include "platform/WindowStyle.h"

namespace mc {

class Bitmap;

enum class ShowState { kHide, kShow, kShowNormal, kMinimize, kMaximize, kRestore };

enum class WindowKind { kTopLevel, kPopup, kChild };

// What a window is created with. Texts are GBK. For a child, `rect` is in the parent's client
// coordinates; for other windows it is on the screen.
struct WindowParams {
  WindowKind kind = WindowKind::kTopLevel;
  std::string text;
  Rect rect;
  int controlId = 0;
  bool visible = false;
  uint32_t style = 0;    // WindowStyle bits and the class's own low word
  uint32_t exStyle = 0;  // WindowExStyle bits
};

// The backend's side of one window. The Window base class keeps the state (text, rectangle,
// show state, styles) and tells the peer what changed; the peer makes it so on the desktop.
// Operations beyond the first four have defaults, for peers of windows that never need them.
class WindowPeer : protected Backend {
 public:
  virtual ~WindowPeer() = default;
  virtual void ApplyText(const std::string& gbk) = 0;
  virtual void ApplyShow(ShowState state) = 0;
  virtual void ApplyRect(const Rect& rect) = 0;
  virtual void Invalidate() = 0;

  virtual void ApplyStyle(uint32_t /*style*/, uint32_t /*exStyle*/) {}
  virtual void ApplyEnabled(bool /*enabled*/) {}
  virtual void ApplyZOrder(ZOrder /*order*/) {}
  virtual void ApplyFocus() {}
  virtual void ApplyCursor(CursorShape /*shape*/) {}
  // Paints what is invalid now rather than when the desktop gets round to it.
  virtual void Update() {}
  // Shows `layer` as the whole window at `screenOrigin`; false when this window cannot.
  virtual bool ApplyLayer(const Bitmap& /*layer*/, Point /*screenOrigin*/, const BlendFunction& /*blend*/) {
    return false;
  }
  // Makes pixels of `key` transparent to the eye and the mouse (kLayeredColourKey), and/or the
  // whole window `alpha` opaque (kLayeredAlpha); false when this window cannot.
  virtual bool ApplyLayeredAttributes(Colour /*key*/, uint8_t /*alpha*/, unsigned /*flags*/) { return false; }
  // Lets the user move the window with the mouse until the button that is down now goes up.
  virtual bool BeginMoveDrag() { return false; }
  // Lets the user drag `edge` of the window with the mouse until the button that is down now
  // goes up; the desktop then reports the sizes through the window's Dispatch... entry points.
  virtual bool BeginResizeDrag(SizingEdge /*edge*/) { return false; }
  // The smallest size the desktop's own sizing loop may give the window.
  virtual void ApplyMinimumSize(Size /*size*/) {}
  // Asks the desktop to show the window over the whole screen, above panels, or to stop.
  virtual void ApplyFullScreen(bool /*fullScreen*/) {}
  // The picture the desktop shows for the window (taskbar, window list).
  virtual void ApplyIcon(const Bitmap& /*icon*/) {}
  // Whether the point (client coordinates) belongs to the window's visible shape, so that a
  // click there reaches it rather than whatever lies below.
  virtual bool HitTest(Point /*client*/) const { return true; }
};

}  // namespace mc
