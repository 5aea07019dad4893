#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/BackendKey.h"
#include "platform/Colour.h"
#include "platform/Cursor.h"
#include "platform/Geometry.h"
#include "platform/Layered.h"
#include "platform/Message.h"
#include "platform/NonClient.h"
#include "platform/WindowPeer.h"
#include "platform/WindowStyle.h"

namespace mc {

class Bitmap;
class Canvas;
class Platform;

// Where a window is when it is shown normally, and how it is shown now.
struct WindowPlacement {
  ShowState showState = ShowState::kShowNormal;
  Rect normalPosition;  // on the screen
  bool operator==(const WindowPlacement&) const = default;
};

// Base of every window of the program. Public operations keep the window's state here and
// hand the change to the backend's peer; the protected virtual handlers carry the names of
// the window messages they answer, so a window class overrides exactly the messages it handles.
// A handler that wants the window system's own processing as well calls the base version.
class Window {
 public:
  explicit Window(Platform& platform);
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  Platform& GetPlatform() const { return platform_; }

  // Controls that take every key themselves (a web page's text fields) answer true; the
  // dialog manager then hands them the key instead of interpreting it.
  virtual bool WantsAllKeys() const { return false; }

  // Makes the window: the peer, then PreSubclassWindow and OnCreate; a window created visible
  // is shown after OnCreate. False when the backend cannot make it or OnCreate answers -1.
  bool Create(const WindowParams& params, Window* parent);
  // Destroys the window's children and owned windows first, then the window itself.
  void DestroyWindow();
  bool IsCreated() const { return peer_ != nullptr; }

  void ShowWindow(ShowState state);
  bool IsWindowVisible() const { return visible_; }
  ShowState GetShowState() const { return showState_; }
  bool IsIconic() const { return showState_ == ShowState::kMinimize; }
  void SetWindowText(const std::string& gbk);
  const std::string& GetWindowText() const { return text_; }

  // Geometry. The rectangle of a child is in its parent's client coordinates, that of any
  // other window on the screen; it is the client area (the desktop's frame lies outside).
  void MoveWindow(const Rect& rect, bool repaint = true);
  void SetWindowPos(ZOrder order, const Rect& rect, unsigned flags);
  // A minimised window keeps the rectangle it has when shown normally.
  WindowPlacement GetWindowPlacement() const;
  // Moves the window to the normal rectangle, then shows it as the placement says.
  void SetWindowPlacement(const WindowPlacement& placement);
  // Asks the desktop to show the window over the whole screen, panels included; the window's
  // rectangle stays the program's business. Off again with false.
  void SetFullScreenState(bool fullScreen);
  bool IsFullScreenState() const { return fullScreen_; }
  // The picture the desktop shows for the window in its taskbar and window lists.
  void SetIcon(const Bitmap& icon);
  const Rect& GetWindowRect() const { return rect_; }
  Rect GetClientRect() const { return Rect{0, 0, rect_.Width(), rect_.Height()}; }
  Point ClientToScreen(Point client) const;
  Point ScreenToClient(Point screen) const;

  // Styles: GetStyle includes the visible, disabled and child bits of the window's state.
  uint32_t GetStyle() const;
  uint32_t GetExStyle() const { return exStyle_; }
  void ModifyStyle(uint32_t remove, uint32_t add);
  void ModifyStyleEx(uint32_t remove, uint32_t add);
  // Returns whether the window was disabled before. A disabled window gets no mouse input.
  bool EnableWindow(bool enable);
  bool IsWindowEnabled() const { return enabled_; }

  // Painting. An invalid window is painted when the desktop gets round to it, or at once by
  // UpdateWindow; `erase` has the background erased before the paint.
  void Invalidate(bool erase = true);
  void UpdateWindow();
  bool ErasePending() const { return erasePending_; }

  // Input.
  void SetCapture();
  bool HasCapture() const;
  void SetFocus();
  // Asks for one OnMouseLeave when the pointer next leaves the window.
  bool TrackMouseLeave();
  bool CancelTrackMouseLeave();
  bool IsTrackingMouseLeave() const { return trackingLeave_; }
  // The desktop's move loop: the window follows the pointer until the button goes up.
  bool BeginMoveDrag();
  // The desktop's sizing loop: `edge` follows the pointer until the button goes up. Where the
  // program can follow the loop step by step, each proposed rectangle passes OnSizing first.
  bool BeginResizeDrag(SizingEdge edge);
  // The smallest size the desktop's own sizing loop may give the window, for desktops whose
  // loop the program cannot follow step by step.
  void SetMinimumSize(Size size);
  void SetCursor(CursorShape shape);
  // Windows of classes that want them get OnLButtonDblClk for the second press of a double
  // click; others get a second OnLButtonDown.
  virtual bool WantsDoubleClicks() const { return false; }

  // Timers: OnTimer(id) every `ms` milliseconds until KillTimer or the window's end.
  bool SetTimer(int id, unsigned ms);
  bool KillTimer(int id);

  // Layered windows (extended style kExStyleLayered): either the whole window is shown from a
  // premultiplied bitmap with per-pixel alpha, placed at `screenOrigin` and sized to the
  // bitmap, or it is painted as usual and the colour key / constant alpha apply.
  bool UpdateLayeredWindow(const Bitmap& layer, Point screenOrigin, const BlendFunction& blend);
  bool SetLayeredWindowAttributes(Colour key, uint8_t alpha, unsigned flags);

  Window* GetParent() const { return parent_; }
  // The window itself for a top-level or pop-up window, else that of its parent.
  Window* GetTopLevel();
  int GetDlgCtrlID() const { return controlId_; }
  WindowKind GetKind() const { return kind_; }
  // The window's handle for messages posted from other threads; 0 while it has no peer.
  uint64_t GetSafeHandle() const { return handle_; }

  // Sends the window a command, as a control tells its parent that it was used.
  bool SendCommand(int id, int notifyCode) { return OnCommand(id, notifyCode); }
  // Asks the window to close, as the desktop's close request does.
  void SendClose() { OnClose(); }

  // Entry points for backends: a native event becomes one of these calls.
  bool DispatchPreTranslate(BackendKey, const Message& msg) { return PreTranslateMessage(msg); }
  // Runs the message filter of the message's window and of each window above it, then, if
  // none claimed the message, the window's handler. Returns whether a filter claimed it.
  bool DispatchInput(BackendKey, const Message& msg);
  void DispatchMoved(BackendKey, const Rect& rect) { ApplyGeometry(rect, false); }
  // A step of the desktop's sizing loop: the rectangle it proposes for `edge`, and the one the
  // window's OnSizing makes of it.
  Rect DispatchSizing(BackendKey, SizingEdge edge, const Rect& proposed);
  // The desktop minimised, maximised or restored the window on its own (e.g. the user did).
  void DispatchShowState(BackendKey, ShowState state);
  void DispatchClose(BackendKey) { OnClose(); }
  void DispatchTimer(BackendKey, int id) { OnTimer(id); }
  void DispatchPosted(BackendKey, unsigned message, uint64_t wParam, uint64_t lParam) {
    OnPostedMessage(message, wParam, lParam);
  }
  // Paints the window onto `canvas`; the background is erased first when an erase is pending
  // or `alwaysErase` says the canvas starts without the previous picture.
  void DispatchPaint(BackendKey, Canvas& canvas, bool alwaysErase);
  void DispatchMouseLeave(BackendKey);
  void DispatchFocus(BackendKey, bool gained, Window* other);
  void DispatchCaptureChanged(BackendKey, Window* next) { OnCaptureChanged(next); }
  bool HitTestShape(Point client) const { return peer_ == nullptr || peer_->HitTest(client); }
  // A child asks its parent for the colours it paints with (OnCtlColor).
  Colour CtlColorFor(Canvas* canvas, Window& child, CtlColor kind) { return OnCtlColor(canvas, &child, kind); }

 protected:
  // Message handlers. The defaults do what the window system does when nobody handles them.
  virtual void PreSubclassWindow();
  // Returns 0 to go on with the creation, -1 to fail it.
  virtual int OnCreate();
  // Non-client handling of a top-level or pop-up window, asked for each mouse message it gets
  // while it does not hold the capture: the part of the window under the screen point. Answers
  // other than the client area make a left press OnNcLButtonDown and keep the message from the
  // client handlers and the message filters. Every mouse move also asks OnSetCursor, which
  // returns whether it set the cursor.
  virtual HitTest OnNcHitTest(Point screen);
  virtual void OnNcLButtonDown(HitTest hit, Point screen);
  virtual bool OnSetCursor(HitTest hit);
  // A step of the desktop's sizing loop for `edge`: the window may change `proposed`.
  virtual void OnSizing(SizingEdge edge, Rect& proposed);
  virtual bool PreTranslateMessage(const Message& msg);
  // True once, after this window's dialog processing handed the message on to its control:
  // the message goes to the control and no window above sees it.
  virtual bool TakeKeyHandedToControl() { return false; }
  virtual bool OnCommand(int id, int notifyCode);
  virtual void OnMove(int x, int y);
  virtual void OnSize(int type, int cx, int cy);
  virtual void OnTimer(int id);
  virtual void OnClose();
  virtual void OnDestroy();
  // A message posted with Platform::PostMessage. Unhandled by default, as the window system does.
  virtual void OnPostedMessage(unsigned message, uint64_t wParam, uint64_t lParam);
  // Returns true when the background is erased; the default fills it with the button face.
  virtual bool OnEraseBkgnd(Canvas& canvas);
  virtual void OnPaint(Canvas& canvas);
  virtual void OnLButtonDown(unsigned flags, Point point);
  virtual void OnLButtonUp(unsigned flags, Point point);
  virtual void OnLButtonDblClk(unsigned flags, Point point);
  virtual void OnRButtonDown(unsigned flags, Point point);
  virtual void OnRButtonUp(unsigned flags, Point point);
  virtual void OnMouseMove(unsigned flags, Point point);
  virtual void OnMouseLeave();
  virtual void OnKeyDown(unsigned key, unsigned flags);
  virtual void OnKeyUp(unsigned key, unsigned flags);
  virtual void OnSetFocus(Window* previous);
  virtual void OnKillFocus(Window* next);
  virtual void OnEnable(bool enabled);
  // The window held the mouse capture and lost it to `next` (null: released).
  virtual void OnCaptureChanged(Window* next);
  // The colour a child of `kind` (or the window itself, for kDialog) paints its background with.
  virtual Colour OnCtlColor(Canvas* canvas, Window* child, CtlColor kind);

  WindowPeer* Peer() const { return peer_.get(); }

 private:
  friend class Platform;  // raises peers for the z-order it keeps

  void ChangeShowState(ShowState state, bool apply);
  void ApplyGeometry(const Rect& rect, bool apply);
  void TearDown();

  Platform& platform_;
  std::unique_ptr<WindowPeer> peer_;
  Window* parent_ = nullptr;
  WindowKind kind_ = WindowKind::kTopLevel;
  std::string text_;
  Rect rect_;
  int controlId_ = 0;
  uint64_t handle_ = 0;
  uint32_t style_ = 0;
  uint32_t exStyle_ = 0;
  bool visible_ = false;
  bool enabled_ = true;
  bool erasePending_ = true;
  bool trackingLeave_ = false;
  bool fullScreen_ = false;
  ShowState showState_ = ShowState::kHide;
};

}  // namespace mc
