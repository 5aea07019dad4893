#pragma once

#include <string>

#include "platform/Geometry.h"

namespace mc {

enum class ShowState { kHide, kShow, kShowNormal, kMinimize, kMaximize, kRestore };

enum class WindowKind { kTopLevel, kPopup, kChild };

// What a window is created with. Texts are GBK.
struct WindowSpec {
  WindowKind kind = WindowKind::kTopLevel;
  std::string text;
  Rect rect;
  int controlId = 0;
  bool visible = false;
};

// The backend's side of one window. The Window base class keeps the state (text, rectangle,
// show state) and tells the peer what changed; the peer makes it so on the desktop.
class WindowPeer {
 public:
  virtual ~WindowPeer() = default;
  virtual void ApplyText(const std::string& gbk) = 0;
  virtual void ApplyShow(ShowState state) = 0;
  virtual void ApplyRect(const Rect& rect) = 0;
  virtual void Invalidate() = 0;
};

}  // namespace mc
