/*
 * Keeps a window's state in its own fields and passes changes on to a backend peer, which exists
 * from Create until TearDown; many setters work without a peer and then only record the state.
 * Native events come in through the Dispatch methods, which run the virtual handlers and do not
 * send a reported position or show state back to the peer. ChangeShowState and ApplyGeometry serve
 * both directions, with `apply` telling whether the peer still has to be told. Handlers may
 * destroy the window, so code that runs after them checks the peer again where it needs it.
 */
#include "toolkit/Window.h"

#include "platform/Canvas.h"
#include "platform/Platform.h"

namespace mc {

Window::Window(Platform& platform) : platform_(platform) {}

Window::~Window() { TearDown(); }

bool Window::Create(const WindowParams& params, Window* parent) {
  // A live window cannot be created again, but after DestroyWindow the same object can; that is
  // why the state below is set afresh.
  if (peer_) return false;
  parent_ = parent;
  kind_ = params.kind;
  text_ = params.text;
  rect_ = params.rect;
  controlId_ = params.controlId;
  // These three bits live in visible_, enabled_ and kind_ instead, and GetStyle adds them back, so
  // style_ can never contradict them.
  style_ = params.style & ~(kStyleVisible | kStyleDisabled | kStyleChild);
  exStyle_ = params.exStyle;
  enabled_ = (params.style & kStyleDisabled) == 0;
  visible_ = false;
  showState_ = ShowState::kHide;
  erasePending_ = true;
  // The peer is made hidden even for a visible window, so that OnCreate can finish its setup
  // before the ShowWindow at the end.
  WindowParams hidden = params;
  hidden.visible = false;
  hidden.style &= ~kStyleVisible;
  peer_ = platform_.CreatePeer(*this, hidden, parent);
  if (!peer_) return false;
  // Registered before the handlers run, so OnCreate can already use the handle.
  handle_ = platform_.RegisterWindow(*this);
  platform_.NoteWindowCreated(*this);
  PreSubclassWindow();
  if (OnCreate() == -1) {
    // Runs OnDestroy too, so that handler has to cope with an OnCreate that stopped halfway.
    DestroyWindow();
    return false;
  }
  // Reads enabled_ after OnCreate, so an EnableWindow call made there counts.
  if (!enabled_) peer_->ApplyEnabled(false);
  if (params.visible || (params.style & kStyleVisible) != 0) ShowWindow(ShowState::kShow);
  return true;
}

void Window::DestroyWindow() {
  if (!peer_) return;
  // Owned windows go first, so their OnDestroy handlers run while this window still has its peer.
  for (Window* owned : platform_.WindowsOwnedBy(*this)) owned->DestroyWindow();
  OnDestroy();
  TearDown();
}

// What destruction does without the window's handlers: used by DestroyWindow after OnDestroy,
// and by the destructor, when the derived object is already gone.
void Window::TearDown() {
  // The checks on the peer and the handle make a second run harmless, as when an object is deleted
  // after DestroyWindow.
  if (peer_) {
    for (Window* owned : platform_.WindowsOwnedBy(*this)) owned->TearDown();
    // The platform is told while the peer still exists; the reset comes after.
    platform_.NoteWindowDestroyed(*this);
    peer_.reset();
  }
  if (handle_ != 0) platform_.UnregisterWindow(handle_);
  handle_ = 0;
  visible_ = false;
  trackingLeave_ = false;
  showState_ = ShowState::kHide;
}

void Window::ShowWindow(ShowState state) { ChangeShowState(state, true); }

void Window::DispatchShowState(BackendKey, ShowState state) {
  // A report that matches the stored state is dropped, so it causes no second raise or OnSize.
  if (state != showState_) ChangeShowState(state, false);
}

// Minimising reports a size of zero to the window; coming back reports the real size again.
void Window::ChangeShowState(ShowState state, bool apply) {
  const bool wasMinimized = showState_ == ShowState::kMinimize;
  const bool wasVisible = visible_;
  // Stored as kShowNormal, so showState_ never holds kRestore.
  if (state == ShowState::kRestore) state = ShowState::kShowNormal;
  // A maximised or minimised window keeps that state on kShow; only a hidden one takes kShow
  // itself.
  if (state == ShowState::kShow && wasVisible) state = showState_;  // shown as it is
  showState_ = state;
  // A minimised window counts as visible.
  visible_ = state != ShowState::kHide;
  if (!peer_) return;
  if (apply) peer_->ApplyShow(state);
  // Raises a window only when it appears or comes back from minimised; going from normal to
  // maximised does not raise it.
  if (kind_ != WindowKind::kChild && visible_ && state != ShowState::kMinimize && (!wasVisible || wasMinimized)) {
    platform_.BringToTop(*this);
  }
  if (state == ShowState::kMinimize && !wasMinimized) {
    // rect_ is left alone, so an 800 by 600 window hears 0, 0 here and 800, 600 when it is
    // restored.
    OnSize(kSizeMinimized, 0, 0);
  } else if (wasMinimized && visible_ && state != ShowState::kMinimize) {
    OnSize(state == ShowState::kMaximize ? kSizeMaximized : kSizeRestored, rect_.Width(), rect_.Height());
  }
}

void Window::SetWindowText(const std::string& gbk) {
  text_ = gbk;
  if (peer_) peer_->ApplyText(gbk);
}

void Window::MoveWindow(const Rect& rect, bool repaint) {
  // kTop is only a filler, since kSwpNoZOrder makes SetWindowPos ignore the order.
  SetWindowPos(ZOrder::kTop, rect, kSwpNoZOrder | (repaint ? 0u : static_cast<unsigned>(kSwpNoRedraw)));
}

void Window::SetWindowPos(ZOrder order, const Rect& rect, unsigned flags) {
  Rect target = rect;
  // With rect_ at (10, 20) and a 300 by 200 rectangle passed at (0, 0), kSwpNoMove gives 300 by
  // 200 at (10, 20). With both flags set the target equals rect_ and the geometry step is skipped.
  if ((flags & kSwpNoMove) != 0) target = Rect::At(rect_.TopLeft(), target.GetSize());
  if ((flags & kSwpNoSize) != 0) target = Rect::At(target.TopLeft(), rect_.GetSize());
  if ((flags & kSwpNoZOrder) == 0 && peer_) {
    switch (order) {
      case ZOrder::kTop:
        platform_.BringToTop(*this);
        break;
      case ZOrder::kBottom:
        platform_.SendToBottom(*this);
        break;
      case ZOrder::kTopmost:
        exStyle_ |= kExStyleTopmost;
        peer_->ApplyStyle(GetStyle(), exStyle_);
        platform_.BringToTop(*this);
        break;
      case ZOrder::kNoTopmost:
        // Clears the bit without asking the platform to raise or lower the window, unlike
        // kTopmost.
        exStyle_ &= ~kExStyleTopmost;
        peer_->ApplyStyle(GetStyle(), exStyle_);
        break;
    }
  }
  if (target != rect_) {
    // Has to be worked out before ApplyGeometry overwrites rect_. A pure move does not invalidate.
    const bool sized = target.GetSize() != rect_.GetSize();
    ApplyGeometry(target, true);
    if (sized && (flags & kSwpNoRedraw) == 0) Invalidate(true);
  }
}

void Window::ApplyGeometry(const Rect& rect, bool apply) {
  // Both comparisons need the old rectangle. rect_ is then replaced before the handlers run, so
  // OnMove and OnSize already see the new geometry through GetClientRect.
  const bool moved = rect.TopLeft() != rect_.TopLeft();
  const bool sized = rect.GetSize() != rect_.GetSize();
  rect_ = rect;
  if (apply && peer_) peer_->ApplyRect(rect);
  if (moved) OnMove(rect.left, rect.top);
  if (sized) {
    OnSize(showState_ == ShowState::kMaximize ? kSizeMaximized : kSizeRestored, rect.Width(), rect.Height());
  }
}

// Adds offsets up the chain until a window that is not a child, whose rectangle is on the screen.
// Point (5, 5) in a child at (10, 20) of a window at (100, 200) becomes (115, 225).
Point Window::ClientToScreen(Point client) const {
  Point p = client + rect_.TopLeft();
  return kind_ == WindowKind::kChild && parent_ != nullptr ? parent_->ClientToScreen(p) : p;
}

Point Window::ScreenToClient(Point screen) const {
  // The conversion is a pure shift, so subtracting the screen position of the client origin
  // reverses it.
  const Point origin = ClientToScreen(Point{});
  return screen - origin;
}

uint32_t Window::GetStyle() const {
  uint32_t style = style_;
  if (visible_) style |= kStyleVisible;
  if (!enabled_) style |= kStyleDisabled;
  if (kind_ == WindowKind::kChild) style |= kStyleChild;
  return style;
}

void Window::ModifyStyle(uint32_t remove, uint32_t add) {
  // A bit named in both arguments ends up set, because removal comes first.
  style_ = (style_ & ~remove) | add;
  // Visible, disabled and child bits are dropped here; visibility and enabling change through
  // ShowWindow and EnableWindow.
  style_ &= ~(kStyleVisible | kStyleDisabled | kStyleChild);
  if (peer_) peer_->ApplyStyle(GetStyle(), exStyle_);
}

void Window::ModifyStyleEx(uint32_t remove, uint32_t add) {
  exStyle_ = (exStyle_ & ~remove) | add;
  if (peer_) peer_->ApplyStyle(GetStyle(), exStyle_);
}

bool Window::EnableWindow(bool enable) {
  const bool wasDisabled = !enabled_;
  if (enable == enabled_) return wasDisabled;
  enabled_ = enable;
  if (!enable) {
    // A window being disabled gives up the capture and the focus before the peer and OnEnable hear
    // of the change.
    if (platform_.GetCapture() == this) platform_.ReleaseCapture();
    if (platform_.GetFocus() == this) platform_.SetFocus(nullptr);
  }
  if (peer_) peer_->ApplyEnabled(enable);
  OnEnable(enable);
  return wasDisabled;
}

void Window::Invalidate(bool erase) {
  // Requests add up: a later Invalidate(false) does not cancel an erase still pending.
  if (erase) erasePending_ = true;
  if (peer_) peer_->Invalidate();
}

void Window::UpdateWindow() {
  if (peer_) peer_->Update();
}

void Window::SetCapture() {
  if (peer_) platform_.SetCapture(this);
}

bool Window::HasCapture() const { return peer_ != nullptr && platform_.GetCapture() == this; }

void Window::SetFocus() {
  if (!peer_) return;
  platform_.SetFocus(this);
  // Checked again because the peer may be gone by the time the platform call returns.
  if (peer_) peer_->ApplyFocus();
}

bool Window::TrackMouseLeave() {
  if (!peer_) return false;
  // Only sets a flag; DispatchMouseLeave consumes it.
  trackingLeave_ = true;
  return true;
}

bool Window::CancelTrackMouseLeave() {
  if (!peer_) return false;
  trackingLeave_ = false;
  return true;
}

bool Window::BeginMoveDrag() { return peer_ != nullptr && kind_ != WindowKind::kChild && peer_->BeginMoveDrag(); }

bool Window::BeginResizeDrag(SizingEdge edge) {
  return peer_ != nullptr && kind_ != WindowKind::kChild && peer_->BeginResizeDrag(edge);
}

void Window::SetMinimumSize(Size size) {
  if (peer_ && kind_ != WindowKind::kChild) peer_->ApplyMinimumSize(size);
}

WindowPlacement Window::GetWindowPlacement() const {
  // Hidden is reported as normal, so applying the placement of a hidden window shows it.
  const ShowState state =
      showState_ == ShowState::kShow || showState_ == ShowState::kHide ? ShowState::kShowNormal : showState_;
  return WindowPlacement{state, rect_};
}

void Window::SetWindowPlacement(const WindowPlacement& placement) {
  MoveWindow(placement.normalPosition, true);
  ShowWindow(placement.showState);
}

void Window::SetFullScreenState(bool fullScreen) {
  if (kind_ == WindowKind::kChild) return;
  fullScreen_ = fullScreen;
  if (peer_) peer_->ApplyFullScreen(fullScreen);
}

void Window::SetIcon(const Bitmap& icon) {
  if (peer_ && kind_ != WindowKind::kChild) peer_->ApplyIcon(icon);
}

Rect Window::DispatchSizing(BackendKey, SizingEdge edge, const Rect& proposed) {
  // Only the proposal is adjusted; rect_ keeps its value here.
  Rect rect = proposed;
  OnSizing(edge, rect);
  return rect;
}

void Window::SetCursor(CursorShape shape) {
  if (peer_) peer_->ApplyCursor(shape);
}

bool Window::SetTimer(int id, unsigned ms) { return platform_.SetTimer(*this, id, ms); }

bool Window::KillTimer(int id) { return platform_.KillTimer(*this, id); }

bool Window::UpdateLayeredWindow(const Bitmap& layer, Point screenOrigin, const BlendFunction& blend) {
  if (!peer_ || (exStyle_ & kExStyleLayered) == 0 || kind_ == WindowKind::kChild) return false;
  // If the peer refuses the layer, the window's rectangle stays as it was.
  if (!peer_->ApplyLayer(layer, screenOrigin, blend)) return false;
  // The layer places and sizes the window; the window hears of it as of any other move.
  ApplyGeometry(Rect::At(screenOrigin, Size{layer.Width(), layer.Height()}), false);
  return true;
}

bool Window::SetLayeredWindowAttributes(Colour key, uint8_t alpha, unsigned flags) {
  if (!peer_ || (exStyle_ & kExStyleLayered) == 0 || kind_ == WindowKind::kChild) return false;
  return peer_->ApplyLayeredAttributes(key, alpha, flags);
}

// A child without a parent ends the climb and is returned itself, so the result is never null.
Window* Window::GetTopLevel() {
  Window* window = this;
  while (window->kind_ == WindowKind::kChild && window->parent_ != nullptr) window = window->parent_;
  return window;
}

// Works in three stages: non-client test, message filters, own handler. The first is skipped while
// this window holds the capture, so a drag can continue over its edges. False means only that no
// filter claimed the message; it is also the answer after a handler ran or a non-client hit ended
// the dispatch.
bool Window::DispatchInput(BackendKey, const Message& msg) {
  const bool mouse = IsMouseMessage(msg.kind);
  // A window that frames itself tells its sides and corners from its client area here, as the
  // desktop would ask a framed window before any mouse message.
  if (mouse && kind_ != WindowKind::kChild && peer_ && enabled_ && platform_.GetCapture() != this) {
    const Point screen = ClientToScreen(msg.point);
    const HitTest hit = OnNcHitTest(screen);
    // Asked before the client test below, so the cursor can change over the edges too.
    if (msg.kind == MessageKind::kMouseMove) OnSetCursor(hit);
    if (hit != HitTest::kClient) {
      if (msg.kind == MessageKind::kLButtonDown || msg.kind == MessageKind::kLButtonDblClk)
        OnNcLButtonDown(hit, screen);
      return false;
    }
  }
  // Follows parent_ for windows of every kind, so the filters of a pop-up's parent see its
  // messages as well.
  for (Window* w = this; w != nullptr; w = w->GetParent()) {
    if (w->PreTranslateMessage(msg)) return true;
    // Leaves the loop without claiming the message, so this window's handler still gets it.
    if (w->TakeKeyHandedToControl()) break;
  }
  // A filter may have destroyed the window. Disabled windows lose mouse messages only here, after
  // the filters saw them; keys still pass.
  if (!peer_ || (mouse && !enabled_)) return false;
  switch (msg.kind) {
    case MessageKind::kLButtonDown:
      OnLButtonDown(msg.flags, msg.point);
      break;
    case MessageKind::kLButtonUp:
      OnLButtonUp(msg.flags, msg.point);
      break;
    case MessageKind::kLButtonDblClk:
      OnLButtonDblClk(msg.flags, msg.point);
      break;
    case MessageKind::kRButtonDown:
      OnRButtonDown(msg.flags, msg.point);
      break;
    case MessageKind::kRButtonUp:
      OnRButtonUp(msg.flags, msg.point);
      break;
    case MessageKind::kMouseMove:
      OnMouseMove(msg.flags, msg.point);
      break;
    case MessageKind::kKeyDown:
    case MessageKind::kSysKeyDown:
      OnKeyDown(msg.key, msg.flags);
      break;
    case MessageKind::kKeyUp:
      OnKeyUp(msg.key, msg.flags);
      break;
    // These reach the filters only; no handler exists for them.
    case MessageKind::kChar:
    case MessageKind::kOther:
      break;
  }
  return false;
}

void Window::DispatchPaint(BackendKey, Canvas& canvas, bool alwaysErase) {
  const bool erase = alwaysErase || erasePending_;
  // Cleared before the handlers, so an Invalidate(true) made while painting stays pending for the
  // next paint.
  erasePending_ = false;
  if (erase) OnEraseBkgnd(canvas);
  OnPaint(canvas);
}

void Window::DispatchMouseLeave(BackendKey) {
  if (!trackingLeave_) return;
  // Cleared first, so OnMouseLeave can ask for tracking again.
  trackingLeave_ = false;  // one notification per request
  OnMouseLeave();
}

void Window::DispatchFocus(BackendKey, bool gained, Window* other) {
  if (gained) {
    OnSetFocus(other);
  } else {
    OnKillFocus(other);
  }
}

void Window::PreSubclassWindow() {}
int Window::OnCreate() { return 0; }
HitTest Window::OnNcHitTest(Point) { return HitTest::kClient; }
void Window::OnNcLButtonDown(HitTest, Point) {}
bool Window::OnSetCursor(HitTest) { return false; }
void Window::OnSizing(SizingEdge, Rect&) {}
bool Window::PreTranslateMessage(const Message&) { return false; }
bool Window::OnCommand(int, int) { return false; }
void Window::OnMove(int, int) {}
void Window::OnSize(int, int, int) {}
void Window::OnTimer(int) {}
// An override that does not call this keeps the window open on a close request.
void Window::OnClose() { DestroyWindow(); }
void Window::OnDestroy() {}
void Window::OnPostedMessage(unsigned, uint64_t, uint64_t) {}

bool Window::OnEraseBkgnd(Canvas& canvas) {
  canvas.FillRect(GetClientRect(), platform_.GetSysColour(SysColour::kButtonFace));
  return true;
}

void Window::OnPaint(Canvas&) {}
void Window::OnLButtonDown(unsigned, Point) {}
void Window::OnLButtonUp(unsigned, Point) {}
void Window::OnLButtonDblClk(unsigned, Point) {}
void Window::OnRButtonDown(unsigned, Point) {}
void Window::OnRButtonUp(unsigned, Point) {}
void Window::OnMouseMove(unsigned, Point) {}
void Window::OnMouseLeave() {}
void Window::OnKeyDown(unsigned, unsigned) {}
void Window::OnKeyUp(unsigned, unsigned) {}
void Window::OnSetFocus(Window*) {}
void Window::OnKillFocus(Window*) {}
void Window::OnEnable(bool) {}
void Window::OnCaptureChanged(Window*) {}

Colour Window::OnCtlColor(Canvas*, Window*, CtlColor kind) {
  return platform_.GetSysColour(kind == CtlColor::kEdit || kind == CtlColor::kListBox ? SysColour::kWindow
                                                                                      : SysColour::kButtonFace);
}

}  // namespace mc
