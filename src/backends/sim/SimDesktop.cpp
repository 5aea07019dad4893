// The simulated desktop: look, recorded requests, fake-clock timers and the user's input.
#include "backends/sim/SimDesktop.h"

#include <algorithm>

#include "backends/sim/SimPlatform.h"
#include "backends/sim/SimWindowPeer.h"
#include "platform/WindowStyle.h"
#include "toolkit/Window.h"

namespace mc {
namespace {

// The shortest period the window system gives a timer.
constexpr unsigned kMinimumTimerMs = 10;

// Climbs through the parents only while the window is a child: a hidden or minimised ancestor
// hides a child, but a window of another kind is judged by itself.
bool ShownOnScreen(const Window& window) {
  for (const Window* w = &window; w != nullptr; w = w->GetKind() == WindowKind::kChild ? w->GetParent() : nullptr) {
    if (!w->IsWindowVisible() || w->IsIconic()) return false;
  }
  return true;
}

}  // namespace

Rect SimDesktop::FrameInsets(uint32_t style) const {
  // Every bit of kStyleCaption must be set; a style with only some of them gets no frame.
  return (style & kStyleCaption) == kStyleCaption ? captionFrame_ : Rect{};
}

Colour SimDesktop::GetSysColour(SysColour which) const {
  // A colour set by the test wins over the defaults below.
  if (const auto it = colours_.find(which); it != colours_.end()) return it->second;
  switch (which) {
    case SysColour::kWindow:
      return {255, 255, 255};
    case SysColour::kWindowText:
      return {0, 0, 0};
    case SysColour::kButtonFace:
      return {240, 240, 240};
    case SysColour::kButtonText:
      return {0, 0, 0};
    case SysColour::kButtonHighlight:
      return {255, 255, 255};
    case SysColour::kGrayText:
      return {109, 109, 109};
  }
  return {};
}

// The added 1 rounds the half up for odd heights: 11 pixels give (11 + 1) / 2 = 6 wide and 13
// tall.
FontMetrics SimDesktop::MetricsFor(const Font& font) { return FontMetrics{(font.heightPx + 1) / 2, font.heightPx + 2}; }

bool SimDesktop::ShellOpen(const std::string& addressGbk) {
  // Recorded before the result is decided, so a test sees the request even when it is made to
  // fail.
  shellOpens_.push_back(addressGbk);
  return !shellOpenFails_;
}

SimDesktop::ToolTipRecord* SimDesktop::NewToolTip(Window& parent) {
  if (toolTipsFail_) return nullptr;
  toolTips_.push_back(ToolTipRecord{&parent});
  // The pointer stays good while later tooltips are added, because push_back on a deque does not
  // move its elements; a vector would break this.
  return &toolTips_.back();
}

bool SimDesktop::StartTimer(Window& window, int id, unsigned ms) {
  const unsigned period = std::max(ms, kMinimumTimerMs);
  // Starting a timer under the same window and id replaces the old one, with a new period and due
  // time. The order number settles ties between timers due at the same moment.
  timers_[{window.GetSafeHandle(), id}] = Timer{period, platform_.TickCount() + period, timerOrder_++};
  return true;
}

void SimDesktop::StopTimer(Window& window, int id) { timers_.erase({window.GetSafeHandle(), id}); }

bool SimDesktop::HasTimer(const Window& window, int id) const {
  return timers_.count({window.GetSafeHandle(), id}) != 0;
}

// Fires one timer per round, the earliest first, until none is due within `ms`. With timers of 10
// and 25 ms started at 0, advancing by 30 fires at 10, 20, 25 and 30.
void SimDesktop::AdvanceTime(uint32_t ms) {
  const uint32_t start = platform_.TickCount();
  for (;;) {
    auto next = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
      // Times are compared as unsigned distances from `start`, so the clock may wrap: from
      // 0xFFFFFFF0, a timer due at 4 is 20 ms away.
      if (it->second.due - start > ms) continue;
      if (next == timers_.end() || it->second.due - start < next->second.due - start ||
          (it->second.due == next->second.due && it->second.order < next->second.order)) {
        next = it;
      }
    }
    if (next == timers_.end()) break;
    // Copied, because the handler called below may stop this timer and so erase the entry that
    // `next` points to.
    const auto [handle, id] = next->first;
    platform_.SetTickCount(next->second.due);
    // The timer is set up again before its handler runs, since `next` may not be used afterwards.
    // The new order number puts it behind others due at the same time: at 20 ms, a 20 ms timer
    // goes before a 10 ms one that has already fired at 10.
    next->second.due += next->second.ms;
    next->second.order = timerOrder_++;
    if (Window* window = platform_.FindWindow(handle)) window->DispatchTimer(Key(), id);
  }
  // Measured from `start`, so the clock ends at the full distance whether or not a timer fired on
  // the way.
  platform_.SetTickCount(start + ms);
}

Window* SimDesktop::TargetAt(Point screen) const {
  if (Window* capture = platform_.GetCapture()) return capture;
  return platform_.WindowFromPoint(screen);
}

// The window that had the pointer hears that it left, if it asked to.
void SimDesktop::UpdateHover(Point screen) {
  Window* now = platform_.WindowFromPoint(screen);
  const uint64_t handle = now != nullptr ? now->GetSafeHandle() : 0;
  if (handle == hover_) return;
  // The last window is remembered by handle and looked up again, as it may have been destroyed
  // since. The lookup must come before hover_ is overwritten, and hover_ changes before the
  // dispatch, so a handler that moves the pointer meets the new state.
  Window* before = platform_.FindWindow(hover_);
  hover_ = handle;
  if (before != nullptr) before->DispatchMouseLeave(Key());
}

void SimDesktop::Deliver(Window* target, MessageKind kind, Point screen) {
  if (target == nullptr) return;
  Message msg;
  msg.kind = kind;
  // The flags are the buttons as they stand now, so callers change buttons_ first: a press carries
  // its own button, a release does not.
  msg.flags = buttons_;
  msg.point = target->ScreenToClient(screen);
  msg.targetId = target->GetDlgCtrlID();
  msg.window = target;
  target->DispatchInput(Key(), msg);
}

void SimDesktop::MouseMove(Point screen) {
  Settle();
  cursor_ = screen;
  if (drag_) {
    if (Window* window = platform_.FindWindow(drag_->handle)) {
      // Measured from where the drag began, not from the last step, so steps do not add up:
      // anchored at x = 100, moves to 110 and then 130 put the window 30 from its start, not 40.
      const int dx = screen.x - drag_->anchor.x;
      const int dy = screen.y - drag_->anchor.y;
      if (drag_->edge) {
        const Rect proposed = DraggedEdge(drag_->start, *drag_->edge, dx, dy);
        // The window takes the rectangle that DispatchSizing returns, which may differ from the
        // proposed one.
        window->DispatchMoved(Key(), window->DispatchSizing(Key(), *drag_->edge, proposed));
      } else {
        window->DispatchMoved(Key(), drag_->start.Offset(dx, dy));
      }
    }
    // While a drag lasts, windows get no mouse moves and the hover does not change, even if the
    // dragged window is gone.
    return;
  }
  UpdateHover(screen);
  Deliver(TargetAt(screen), MessageKind::kMouseMove, screen);
}

// The desktop reports the press with the fake clock's time; the platform tells a double click.
void SimDesktop::MouseDown(Point screen) {
  Settle();
  cursor_ = screen;
  UpdateHover(screen);
  Window* target = TargetAt(screen);
  // Set before the dispatch, because BeginMoveDrag and BeginResizeDrag refuse to start from a
  // press handler unless the button is down.
  buttons_ |= kMkLButton;
  if (target == nullptr) return;
  Deliver(target, platform_.LeftPressMessage(Key(), *target, platform_.TickCount(), screen), screen);
}

void SimDesktop::MouseUp(Point screen) {
  Settle();
  cursor_ = screen;
  buttons_ &= ~kMkLButton;
  if (drag_) {
    drag_.reset();  // the move loop takes the release
    return;
  }
  UpdateHover(screen);
  Deliver(TargetAt(screen), MessageKind::kLButtonUp, screen);
}

void SimDesktop::Click(Point screen) {
  MouseDown(screen);
  MouseUp(screen);
}

// Nothing here moves the clock or the pointer between the clicks, so the platform's double-click
// rule sees two presses at one time and place.
void SimDesktop::DoubleClick(Point screen) {
  Click(screen);
  Click(screen);
}

void SimDesktop::RightClick(Point screen) {
  Settle();
  cursor_ = screen;
  UpdateHover(screen);
  buttons_ |= kMkRButton;
  Deliver(TargetAt(screen), MessageKind::kRButtonDown, screen);
  buttons_ &= ~kMkRButton;
  // The target is looked up afresh, as the press may have changed the capture or the windows under
  // the pointer.
  Deliver(TargetAt(screen), MessageKind::kRButtonUp, screen);
}

void SimDesktop::KeyDown(unsigned key, unsigned flags) {
  Window* target = platform_.GetFocus();
  if (target == nullptr && !platform_.ZOrder().empty()) target = platform_.ZOrder().front();
  if (target == nullptr) return;
  Message msg;
  msg.kind = MessageKind::kKeyDown;
  msg.key = key;
  msg.flags = flags;
  msg.targetId = target->GetDlgCtrlID();
  msg.window = target;
  target->DispatchInput(Key(), msg);
}

bool SimDesktop::BeginMoveDrag(Window& window) {
  // Only MouseUp ends a drag, so none may begin without a button to release.
  if ((buttons_ & kMkLButton) == 0) return false;
  drag_ = Drag{window.GetSafeHandle(), cursor_, window.GetWindowRect(), std::nullopt};
  return true;
}

bool SimDesktop::BeginResizeDrag(Window& window, SizingEdge edge) {
  if ((buttons_ & kMkLButton) == 0) return false;
  drag_ = Drag{window.GetSafeHandle(), cursor_, window.GetWindowRect(), edge};
  return true;
}

void SimDesktop::Settle() {
  // A paint may invalidate again (a button that changes its state while drawing); a window
  // that never settles is the program's fault, and the bound keeps the test from hanging.
  for (int pass = 0; pass < 16; ++pass) {
    bool painted = false;
    // The list is a copy, so a window created during a paint does not disturb this loop; the next
    // pass reaches it.
    for (Window* window : platform_.LiveWindows()) {
      SimWindowPeer* peer = platform_.PeerOf(*window);
      if (peer != nullptr && peer->PaintPending() && ShownOnScreen(*window)) {
        peer->Paint();
        painted = true;
      }
    }
    if (!painted) return;
  }
}

bool SimDesktop::PaintsPending() const {
  for (Window* window : platform_.LiveWindows()) {
    const SimWindowPeer* peer = platform_.PeerOf(*window);
    // The same test as in Settle(), so an invalid window that is hidden does not count as pending.
    if (peer != nullptr && peer->PaintPending() && ShownOnScreen(*window)) return true;
  }
  return false;
}

}  // namespace mc
