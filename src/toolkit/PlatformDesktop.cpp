// The bookkeeping of windows on the desktop that every backend shares: z-order, capture,
// focus, timers, hit testing, frame arithmetic and the rule for addresses the shell may open.
#include <algorithm>
#include <cctype>
#include <limits>

#include "platform/Platform.h"
#include "toolkit/Window.h"

namespace mc {
namespace {

// Addresses that open in a browser or a mail program. Anything else (file:, a bare path, a
// custom scheme) could start a local program with arguments that came from outside.
bool IsOpenableAddress(const std::string& address) {
  const size_t colon = address.find(':');
  if (colon == std::string::npos) return false;
  std::string scheme = address.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme == "http" || scheme == "https" || scheme == "mailto";
}

// The deepest visible child of `parent` under `point` (client coordinates of `parent`), the
// one on top first. A disabled child answers with its parent.
Window* ChildAt(const Platform& platform, Window& parent, Point point) {
  for (Window* child : platform.ChildrenFrontToBack(parent)) {
    if (!child->IsWindowVisible()) continue;
    if (!child->GetWindowRect().Contains(point)) continue;
    if (!child->IsWindowEnabled()) return &parent;
    Window* deeper = ChildAt(platform, *child, point - child->GetWindowRect().TopLeft());
    return deeper != nullptr ? deeper : child;
  }
  return nullptr;
}

}  // namespace

Rect Platform::AdjustWindowRect(const Rect& client, uint32_t style) const {
  const Rect insets = FrameInsetsImpl(style);
  return Rect{client.left - insets.left, client.top - insets.top, client.right + insets.right,
              client.bottom + insets.bottom};
}

bool Platform::ShellOpen(const std::string& addressGbk) {
  if (!IsOpenableAddress(addressGbk)) return false;
  return ShellOpenImpl(addressGbk);
}

MessageKind Platform::LeftPressMessage(BackendKey, const Window& target, uint32_t timeMs, Point screen) {
  const bool second = presses_.IsSecondPress(target.GetSafeHandle(), timeMs, screen, DoubleClickRuleImpl());
  return second && target.WantsDoubleClicks() ? MessageKind::kLButtonDblClk : MessageKind::kLButtonDown;
}

Window* Platform::WindowFromPoint(Point screen) const {
  for (Window* top : zOrder_) {
    if (!top->IsWindowVisible() || top->IsIconic() || !top->GetWindowRect().Contains(screen)) continue;
    const Point client = screen - top->GetWindowRect().TopLeft();
    if (Window* child = ChildAt(*this, *top, client)) return child;
    if (top->HitTestShape(client)) return top;
  }
  return nullptr;
}

void Platform::SetCapture(Window* window) {
  if (capture_ == window) return;
  Window* previous = capture_;
  capture_ = window;
  if (previous != nullptr) previous->DispatchCaptureChanged(Key(), window);
}

void Platform::SetFocus(Window* window) {
  if (window != nullptr && !window->IsCreated()) return;
  if (focus_ == window) return;
  Window* previous = focus_;
  focus_ = window;
  if (previous != nullptr) previous->DispatchFocus(Key(), false, window);
  // The old window's handler may have moved the focus again.
  if (window != nullptr && focus_ == window) window->DispatchFocus(Key(), true, previous);
}

void Platform::NotifyFocusLost(Window& window) {
  if (focus_ != &window) return;
  focus_ = nullptr;
  window.DispatchFocus(Key(), false, nullptr);
}

bool Platform::SetTimer(Window& window, int id, unsigned ms) {
  if (!window.IsCreated()) return false;
  const std::pair<uint64_t, int> key{window.GetSafeHandle(), id};
  if (timers_.erase(key) != 0) KillTimerImpl(window, id);
  if (!SetTimerImpl(window, id, ms)) return false;
  timers_.insert(key);
  return true;
}

bool Platform::KillTimer(Window& window, int id) {
  if (timers_.erase({window.GetSafeHandle(), id}) == 0) return false;
  KillTimerImpl(window, id);
  return true;
}

std::vector<Window*> Platform::WindowsOwnedBy(const Window& window) const {
  std::vector<Window*> owned;
  std::lock_guard lock(windowsMutex_);
  for (const auto& [handle, candidate] : windows_) {
    if (candidate->GetParent() == &window) owned.push_back(candidate);
  }
  return owned;
}

std::vector<Window*> Platform::ChildrenFrontToBack(const Window& parent) const {
  std::vector<std::pair<uint64_t, Window*>> keyed;
  for (Window* owned : WindowsOwnedBy(parent)) {
    if (owned->GetKind() != WindowKind::kChild) continue;
    const auto raised = raisedChildren_.find(owned->GetSafeHandle());
    keyed.emplace_back(raised != raisedChildren_.end() ? raised->second : owned->GetSafeHandle(), owned);
  }
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<Window*> children;
  children.reserve(keyed.size());
  for (const auto& [key, child] : keyed) children.push_back(child);
  return children;
}

void Platform::BringToTop(Window& window) {
  if (window.GetKind() == WindowKind::kChild) {
    raisedChildren_[window.GetSafeHandle()] = nextRaise_++;
    if (WindowPeer* peer = window.Peer()) peer->ApplyZOrder(ZOrder::kTop);
    return;
  }
  // The window and, transitively, the pop-ups it owns, in their present order.
  std::vector<Window*> group{&window};
  for (size_t i = 0; i < group.size(); ++i) {
    for (Window* owned : WindowsOwnedBy(*group[i])) {
      if (owned->GetKind() != WindowKind::kChild) group.push_back(owned);
    }
  }
  std::vector<Window*> moving;
  for (Window* w : zOrder_) {
    if (std::find(group.begin(), group.end(), w) != group.end() && w != &window) moving.push_back(w);
  }
  std::erase_if(zOrder_, [&](Window* w) { return std::find(group.begin(), group.end(), w) != group.end(); });
  moving.push_back(&window);
  zOrder_.insert(zOrder_.begin(), moving.begin(), moving.end());
  // Raise from the back of the group to its front, so the owned windows end up on top.
  for (auto it = moving.rbegin(); it != moving.rend(); ++it) {
    if (WindowPeer* peer = (*it)->Peer()) peer->ApplyZOrder(ZOrder::kTop);
  }
}

void Platform::SendToBottom(Window& window) {
  if (window.GetKind() == WindowKind::kChild) return;
  std::erase(zOrder_, &window);
  zOrder_.push_back(&window);
  if (WindowPeer* peer = window.Peer()) peer->ApplyZOrder(ZOrder::kBottom);
}

void Platform::NoteWindowCreated(Window& window) {
  if (window.GetKind() != WindowKind::kChild) zOrder_.insert(zOrder_.begin(), &window);
}

void Platform::NoteWindowDestroyed(Window& window) {
  std::erase(zOrder_, &window);
  raisedChildren_.erase(window.GetSafeHandle());
  if (capture_ == &window) capture_ = nullptr;
  if (focus_ == &window) focus_ = nullptr;
  const uint64_t handle = window.GetSafeHandle();
  for (auto it = timers_.lower_bound({handle, std::numeric_limits<int>::min()});
       it != timers_.end() && it->first == handle;) {
    KillTimerImpl(window, it->second);
    it = timers_.erase(it);
  }
}

}  // namespace mc
