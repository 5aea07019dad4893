#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Colour.h"
#include "platform/Font.h"
#include "platform/Geometry.h"
#include "platform/Message.h"
#include "toolkit/Window.h"

namespace mc {

class SimPlatform;
class SimWindowPeer;
class Window;

// The simulated desktop behind a SimPlatform: its geometry and look, which a test may change;
// what the program asked of it (shell opens, tooltips, timers), for the test to inspect; and
// the user's mouse and keyboard, which the test drives. Input goes where it would on a real
// desktop: to the window holding the capture, else to the window under the pointer as the
// platform's hit test finds it (so a colour-keyed or transparent pixel passes the click on).
class SimDesktop : protected Backend {
 public:
  struct ToolTipRecord {
    struct Tool {
      Window* window = nullptr;
      Rect rect;
      std::string text;
    };
    Window* parent = nullptr;
    std::vector<Tool> tools;
    bool active = false;
    bool destroyed = false;
    std::vector<Message> relayed;
  };

  explicit SimDesktop(SimPlatform& platform) : platform_(platform) {}

  // Geometry and look.
  void SetWorkArea(const Rect& area) { workArea_ = area; }
  const Rect& WorkArea() const { return workArea_; }
  void SetScreenSize(Size size) { screen_ = size; }
  Size ScreenSize() const { return screen_; }
  // The frame the desktop puts around windows with a caption; other windows have none.
  void SetCaptionFrame(const Rect& insets) { captionFrame_ = insets; }
  Rect FrameInsets(uint32_t style) const;
  void SetSysColour(SysColour which, Colour colour) { colours_[which] = colour; }
  Colour GetSysColour(SysColour which) const;
  void SetMenuFont(const Font& font) { menuFont_ = font; }
  const Font& MenuFont() const { return menuFont_; }
  // Half the pixel height wide, two pixels taller than it: 6 x 13 for an 8-point font.
  static FontMetrics MetricsFor(const Font& font);

  // Shell opens the program asked for, in order (only those the platform lets through).
  const std::vector<std::string>& ShellOpens() const { return shellOpens_; }
  void SetShellOpenFails(bool fails) { shellOpenFails_ = fails; }
  bool ShellOpen(const std::string& addressGbk);

  // Tooltips ever made, in order; records stay after the tooltip has gone.
  const std::deque<ToolTipRecord>& ToolTips() const { return toolTips_; }
  void SetToolTipsFail(bool fail) { toolTipsFail_ = fail; }
  ToolTipRecord* NewToolTip(Window& parent);

  // Timers run on the platform's fake clock: AdvanceTime moves it on, firing every timer that
  // falls due on the way, in order.
  bool StartTimer(Window& window, int id, unsigned ms);
  void StopTimer(Window& window, int id);
  bool HasTimer(const Window& window, int id) const;
  void AdvanceTime(uint32_t ms);

  // The user. Points are on the screen.
  Point CursorPos() const { return cursor_; }
  void MouseMove(Point screen);
  void MouseDown(Point screen);
  void MouseUp(Point screen);
  void Click(Point screen);
  void DoubleClick(Point screen);
  // Native events delivered to a window as they come, for tests that stand in for the desktop.
  bool SendInput(Window& window, const Message& msg) { return window.DispatchInput(Key(), msg); }
  bool PreTranslate(Window& window, const Message& msg) { return window.DispatchPreTranslate(Key(), msg); }
  // The desktop's close request (the title bar's or the taskbar's close).
  void RequestClose(Window& window) { window.DispatchClose(Key()); }
  void RightClick(Point screen);
  // A key to the window with the focus, else to the frontmost window.
  void KeyDown(unsigned key, unsigned flags = 0);
  // Called by a window's peer when the program starts the move loop; true while the left
  // button is down, and the window then follows the pointer until the button goes up.
  bool BeginMoveDrag(Window& window);
  bool MoveDragActive() const { return drag_.has_value() && !drag_->edge; }
  // The sizing loop, started the same way: `edge` follows the pointer, each step passing the
  // window's OnSizing, until the button goes up.
  bool BeginResizeDrag(Window& window, SizingEdge edge);
  bool ResizeDragActive() const { return drag_.has_value() && drag_->edge.has_value(); }

  // Paints every visible window that is invalid, parents before children, until none is.
  void Settle();
  // Whether the program left something waiting that a real desktop would have painted.
  bool PaintsPending() const;

 private:
  struct Timer {
    unsigned ms = 0;
    uint32_t due = 0;
    uint64_t order = 0;
  };
  struct Drag {
    uint64_t handle = 0;
    Point anchor;
    Rect start;
    std::optional<SizingEdge> edge;  // a sizing loop; a move otherwise
  };

  Window* TargetAt(Point screen) const;
  void UpdateHover(Point screen);
  void Deliver(Window* target, MessageKind kind, Point screen);

  SimPlatform& platform_;
  Rect workArea_{0, 0, 1280, 760};
  Size screen_{1280, 800};
  Rect captionFrame_{3, 26, 3, 3};
  std::map<SysColour, Colour> colours_;
  Font menuFont_{"Menu", 12, 400};
  std::vector<std::string> shellOpens_;
  bool shellOpenFails_ = false;
  std::deque<ToolTipRecord> toolTips_;
  bool toolTipsFail_ = false;
  std::map<std::pair<uint64_t, int>, Timer> timers_;
  uint64_t timerOrder_ = 0;
  Point cursor_{-1, -1};
  unsigned buttons_ = 0;
  uint64_t hover_ = 0;
  std::optional<Drag> drag_;
};

}  // namespace mc
