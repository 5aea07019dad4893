/*
 * Keeps a window's state in its own fields and passes changes on to the backend's peer while there
 * is one. Create makes the peer, then registers the handle; DestroyWindow undoes both, after which
 * Create may run again. Changes made before Create are overwritten from its spec.
 */
#include "platform/Window.h"

#include "platform/Platform.h"

namespace mc {

Window::Window(Platform& platform) : platform_(platform) {}

// The handle is 0 after DestroyWindow, so it is not unregistered twice.
Window::~Window() {
  if (handle_ != 0) platform_.UnregisterWindow(handle_);
}

bool Window::Create(const WindowSpec& spec, Window* parent) {
  if (peer_) return false;
  parent_ = parent;
  kind_ = spec.kind;
  text_ = spec.text;
  rect_ = spec.rect;
  controlId_ = spec.controlId;
  visible_ = spec.visible;
  showState_ = spec.visible ? ShowState::kShow : ShowState::kHide;
  // The fields are already set, so a backend that reads the window during this call sees the
  // spec's values.
  peer_ = platform_.CreatePeer(*this, spec, parent);
  if (peer_) handle_ = platform_.RegisterWindow(*this);
  return peer_ != nullptr;
}

void Window::DestroyWindow() {
  if (!peer_) return;
  // Runs first, while handlers can still use the peer and handle.
  OnDestroy();
  platform_.UnregisterWindow(handle_);
  handle_ = 0;
  peer_.reset();
  visible_ = false;
  showState_ = ShowState::kHide;
}

void Window::ShowWindow(ShowState state) {
  showState_ = state;
  visible_ = state != ShowState::kHide;
  if (peer_) peer_->ApplyShow(state);
}

void Window::SetWindowText(const std::string& gbk) {
  text_ = gbk;
  if (peer_) peer_->ApplyText(gbk);
}

void Window::MoveWindow(const Rect& rect) {
  const bool moved = rect.left != rect_.left || rect.top != rect_.top;
  const bool sized = rect.Width() != rect_.Width() || rect.Height() != rect_.Height();
  // Stored before ApplyRect: if the peer reports this rect back through DispatchMoved, no
  // difference is found and the handlers run once.
  rect_ = rect;
  if (peer_) peer_->ApplyRect(rect);
  if (moved) OnMove(rect.left, rect.top);
  if (sized) OnSize(0, rect.Width(), rect.Height());
}

// The native window has already changed, so the peer is not told.
void Window::DispatchMoved(const Rect& rect) {
  const bool moved = rect.left != rect_.left || rect.top != rect_.top;
  const bool sized = rect.Width() != rect_.Width() || rect.Height() != rect_.Height();
  rect_ = rect;
  if (moved) OnMove(rect.left, rect.top);
  if (sized) OnSize(0, rect.Width(), rect.Height());
}

void Window::Invalidate() {
  if (peer_) peer_->Invalidate();
}

bool Window::PreTranslateMessage(const Message&) { return false; }
bool Window::OnCommand(int, int) { return false; }
void Window::OnMove(int, int) {}
void Window::OnSize(int, int, int) {}
void Window::OnTimer(int) {}
void Window::OnClose() { DestroyWindow(); }
void Window::OnDestroy() {}
void Window::OnPostedMessage(unsigned, uint64_t, uint64_t) {}

}  // namespace mc
