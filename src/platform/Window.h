#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Geometry.h"
#include "platform/Message.h"
#include "platform/WindowPeer.h"

namespace mc {

class Platform;

// Base of every window of the program. Public operations keep the window's state here and
// hand the change to the backend's peer; the protected virtual handlers carry the names of
// the window messages they answer, so a window class overrides exactly the messages it handles.
class Window {
 public:
  explicit Window(Platform& platform);
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  Platform& GetPlatform() const { return platform_; }

  bool Create(const WindowSpec& spec, Window* parent);
  void DestroyWindow();
  bool IsCreated() const { return peer_ != nullptr; }

  void ShowWindow(ShowState state);
  bool IsWindowVisible() const { return visible_; }
  ShowState GetShowState() const { return showState_; }
  void SetWindowText(const std::string& gbk);
  const std::string& GetWindowText() const { return text_; }
  void MoveWindow(const Rect& rect);
  const Rect& GetWindowRect() const { return rect_; }
  void Invalidate();
  Window* GetParent() const { return parent_; }
  int GetDlgCtrlID() const { return controlId_; }
  WindowKind GetKind() const { return kind_; }
  // The window's handle for messages posted from other threads; 0 while it has no peer.
  uint64_t GetSafeHandle() const { return handle_; }

  // Entry points for backends: a native event becomes one of these calls.
  bool DispatchPreTranslate(const Message& msg) { return PreTranslateMessage(msg); }
  bool DispatchCommand(int id, int notifyCode) { return OnCommand(id, notifyCode); }
  void DispatchMoved(const Rect& rect);
  void DispatchClose() { OnClose(); }
  void DispatchTimer(int id) { OnTimer(id); }
  void DispatchPosted(unsigned message, uint64_t wParam, uint64_t lParam) { OnPostedMessage(message, wParam, lParam); }

 protected:
  // Message handlers. The defaults do what the window system does when nobody handles them.
  virtual bool PreTranslateMessage(const Message& msg);
  virtual bool OnCommand(int id, int notifyCode);
  virtual void OnMove(int x, int y);
  virtual void OnSize(int type, int cx, int cy);
  virtual void OnTimer(int id);
  virtual void OnClose();
  virtual void OnDestroy();
  // A message posted with Platform::PostMessage. Unhandled by default, as the window system does.
  virtual void OnPostedMessage(unsigned message, uint64_t wParam, uint64_t lParam);

  WindowPeer* Peer() const { return peer_.get(); }

 private:
  Platform& platform_;
  std::unique_ptr<WindowPeer> peer_;
  Window* parent_ = nullptr;
  WindowKind kind_ = WindowKind::kTopLevel;
  std::string text_;
  Rect rect_;
  int controlId_ = 0;
  uint64_t handle_ = 0;
  bool visible_ = false;
  ShowState showState_ = ShowState::kHide;
};

}  // namespace mc
