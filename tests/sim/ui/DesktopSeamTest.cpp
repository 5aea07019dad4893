/*
 * Drives the simulated desktop directly and checks what windows observe: timers, hit tests, key
 * filtering, mouse input, double clicks and the pixels that canvases write. Small window classes
 * record what reaches their handlers, and the tests compare those records in order. Time moves
 * only when a test advances the fake clock, so due times can be checked to the millisecond. The
 * records pile up until cleared, which is why tests with several phases empty them in between.
 */
#include <gtest/gtest.h>

#include "backends/sim/SimPlatform.h"
#include "platform/Canvas.h"
#include "sim/ui/UiTestSupport.h"
#include "toolkit/Dialog.h"

namespace mc {
namespace {

using test::HostWindow;

class TimerWindow : public HostWindow {
 public:
  using HostWindow::HostWindow;
  // The tick is read inside the handler, so it shows the clock at the moment of firing and not the
  // end of the advance.
  std::vector<std::pair<uint32_t, int>> fired;  // tick, id

 protected:
  void OnTimer(int id) override { fired.emplace_back(GetPlatform().TickCount(), id); }
};

TEST(DesktopSeam, TimersFireOnTheFakeClockInOrderUntilKilledOrTheWindowIsGone) {
  SimPlatform platform;
  TimerWindow window(platform);
  ASSERT_TRUE(window.CreateAt(Rect{0, 0, 10, 10}));
  ASSERT_TRUE(window.SetTimer(1, 30));
  ASSERT_TRUE(window.SetTimer(2, 50));
  ASSERT_TRUE(window.SetTimer(3, 1));  // shorter than the desktop allows: 10 ms
  ASSERT_TRUE(window.KillTimer(3));
  // The first call removed the timer, so a second one finds nothing to kill.
  EXPECT_FALSE(window.KillTimer(3));
  platform.Desktop().AdvanceTime(100);
  // Periods of 30 and 50 within 100 ms give 30, 60, 90 and 50, 100. One large advance still
  // delivers them one by one, merged by due time.
  EXPECT_EQ(window.fired, (std::vector<std::pair<uint32_t, int>>{{30, 1}, {50, 2}, {60, 1}, {90, 1}, {100, 2}}));
  EXPECT_EQ(platform.TickCount(), 100u);

  window.fired.clear();
  window.SetTimer(1, 10);  // setting it again restarts it with the new period
  // The clock stands at 100, so the new period of 10 fires at 110 and 120. Timer 2 is still set,
  // but its next turn is at 150.
  platform.Desktop().AdvanceTime(20);
  EXPECT_EQ(window.fired, (std::vector<std::pair<uint32_t, int>>{{110, 1}, {120, 1}}));

  window.DestroyWindow();
  EXPECT_FALSE(platform.Desktop().HasTimer(window, 1));
  window.fired.clear();
  platform.Desktop().AdvanceTime(1000);
  EXPECT_TRUE(window.fired.empty());
}

TEST(DesktopSeam, HitTestsFindTheFrontWindowsDeepestVisibleChildAndADisabledChildAnswersForItsParent) {
  SimPlatform platform;
  HostWindow back(platform);
  HostWindow front(platform);
  HostWindow child(platform);
  HostWindow grandchild(platform);
  ASSERT_TRUE(back.CreateAt(Rect{0, 0, 300, 300}));
  ASSERT_TRUE(front.CreateAt(Rect{100, 100, 200, 200}));
  WindowParams params;
  params.kind = WindowKind::kChild;
  // Child rectangles are relative to the parent: from front at 100 the child covers 110 to 160 on
  // the screen, and the grandchild, 5 further in, covers 115 to 125. So 150 hits only the child
  // and 116 hits both.
  params.rect = Rect{10, 10, 60, 60};
  params.visible = true;
  ASSERT_TRUE(child.Create(params, &front));
  params.rect = Rect{5, 5, 15, 15};
  ASSERT_TRUE(grandchild.Create(params, &child));

  EXPECT_EQ(platform.WindowFromPoint({50, 50}), &back);
  EXPECT_EQ(platform.WindowFromPoint({150, 150}), &child);
  EXPECT_EQ(platform.WindowFromPoint({116, 116}), &grandchild);
  child.EnableWindow(false);
  // The grandchild is itself enabled, but a disabled parent takes its whole subtree out of the
  // search, and front answers.
  EXPECT_EQ(platform.WindowFromPoint({116, 116}), &front);
  child.EnableWindow(true);
  child.ShowWindow(ShowState::kHide);
  EXPECT_EQ(platform.WindowFromPoint({116, 116}), &front);
  front.ShowWindow(ShowState::kMinimize);
  EXPECT_EQ(platform.WindowFromPoint({150, 150}), &back);
  front.ShowWindow(ShowState::kRestore);
  // The empty rectangle is ignored because both flags are set; only the stacking order changes. As
  // back covers all of front, it then answers at 150 as well.
  back.SetWindowPos(ZOrder::kTop, Rect{}, kSwpNoMove | kSwpNoSize);
  EXPECT_EQ(platform.WindowFromPoint({150, 150}), &back);
  EXPECT_EQ(platform.WindowFromPoint({400, 400}), nullptr);
}

// Keys go through the message filters of the focused window and every window above it,
// owners included, before the window's own handler.
TEST(DesktopSeam, TheMessageFilterRunsFromTheTargetUpThroughItsParentAndOwner) {
  // All three windows write to one shared log, so it shows the order across windows and not just
  // within one.
  class Filtering : public HostWindow {
   public:
    Filtering(Platform& platform, std::vector<std::string>& log, std::string name, bool claims)
        : HostWindow(platform), log_(log), name_(std::move(name)), claims_(claims) {}

   protected:
    bool PreTranslateMessage(const Message& msg) override {
      // Logged before the decision, so a filter that claims the key still shows up as asked.
      log_.push_back(name_ + " filter");
      // Returning true ends the key's journey: no later filter and no key handler sees it.
      return claims_ && msg.key == 'Q';
    }
    void OnKeyDown(unsigned key, unsigned) override { log_.push_back(name_ + " key " + std::string(1, char(key))); }

   private:
    std::vector<std::string>& log_;
    std::string name_;
    bool claims_;
  };
  SimPlatform platform;
  std::vector<std::string> log;
  Filtering owner(platform, log, "owner", true);
  Filtering popup(platform, log, "popup", false);
  Filtering child(platform, log, "child", false);
  ASSERT_TRUE(owner.CreateAt(Rect{0, 0, 100, 100}));
  WindowParams params;
  params.kind = WindowKind::kPopup;
  params.rect = Rect{10, 10, 90, 90};
  params.visible = true;
  ASSERT_TRUE(popup.Create(params, &owner));
  params.kind = WindowKind::kChild;
  params.rect = Rect{0, 0, 10, 10};
  ASSERT_TRUE(child.Create(params, &popup));
  // The child is the target, so the chain runs from it to its parent, the pop-up, and on to the
  // pop-up's owner.
  child.SetFocus();

  platform.Desktop().KeyDown('A');
  EXPECT_EQ(log, (std::vector<std::string>{"child filter", "popup filter", "owner filter", "child key A"}));
  log.clear();
  platform.Desktop().KeyDown('Q');
  // The owner claims Q and is last in the chain, so all three filters run but the child's handler
  // does not.
  EXPECT_EQ(log, (std::vector<std::string>{"child filter", "popup filter", "owner filter"}));

  // Destroying the owner takes the owned pop-up and its child with it.
  owner.DestroyWindow();
  EXPECT_FALSE(popup.IsCreated());
  EXPECT_FALSE(child.IsCreated());
  EXPECT_EQ(platform.GetFocus(), nullptr);
  EXPECT_TRUE(platform.ZOrder().empty());
}

// Copies take the nearest source pixel and replace what was there; blends compose over it by
// the source's alpha; a source smaller than a 1:1 copy's rectangle leaves the rest alone.
// Records every mouse and key message that reaches its handlers.
class MouseWindow : public HostWindow {
 public:
  using HostWindow::HostWindow;
  // Kept in order of arrival, and public so that tests can clear it between phases.
  std::vector<MessageKind> handled;

 protected:
  void OnLButtonDown(unsigned, Point) override { handled.push_back(MessageKind::kLButtonDown); }
  void OnLButtonUp(unsigned, Point) override { handled.push_back(MessageKind::kLButtonUp); }
  void OnRButtonDown(unsigned, Point) override { handled.push_back(MessageKind::kRButtonDown); }
  void OnMouseMove(unsigned, Point) override { handled.push_back(MessageKind::kMouseMove); }
  void OnKeyDown(unsigned, unsigned) override { handled.push_back(MessageKind::kKeyDown); }
};

TEST(DesktopSeam, ADisabledWindowGetsNoMouseInputAndLosesTheCapture) {
  SimPlatform platform;
  MouseWindow window(platform);
  ASSERT_TRUE(window.CreateAt(Rect{0, 0, 100, 100}));
  SimDesktop& desktop = platform.Desktop();
  // Taken while the window is still enabled, so that disabling it has a capture to end.
  window.SetCapture();
  window.EnableWindow(false);
  EXPECT_FALSE(window.HasCapture()) << "a disabled window cannot keep the mouse";

  desktop.MouseMove(Point{10, 10});
  desktop.Click(Point{10, 10});
  desktop.RightClick(Point{10, 10});
  // Even a mouse message a backend hands it directly stops before the handlers.
  for (const MessageKind kind : {MessageKind::kLButtonDown, MessageKind::kMouseMove}) {
    Message msg{kind};
    msg.window = &window;
    // False means the message was not handled. This path skips hit testing, so the window itself
    // has to turn the message away.
    EXPECT_FALSE(desktop.SendInput(window, msg));
  }
  EXPECT_TRUE(window.handled.empty());

  Message key{MessageKind::kKeyDown, 'A'};
  desktop.SendInput(window, key);
  EXPECT_EQ(window.handled, std::vector<MessageKind>{MessageKind::kKeyDown}) << "keys are not mouse input";

  window.handled.clear();
  window.EnableWindow(true);
  desktop.MouseMove(Point{20, 20});
  desktop.Click(Point{20, 20});
  // The click lands where the pointer already is, so it adds a press and a release but no second
  // move.
  EXPECT_EQ(window.handled,
            (std::vector<MessageKind>{MessageKind::kMouseMove, MessageKind::kLButtonDown, MessageKind::kLButtonUp}));
}

class DoubleClickWindow : public MouseWindow {
 public:
  using MouseWindow::MouseWindow;
  // The desktop asks this before it turns a second press into a double click; MouseWindow leaves
  // the default, which gives two plain presses.
  bool WantsDoubleClicks() const override { return true; }

 protected:
  void OnLButtonDblClk(unsigned, Point) override { handled.push_back(MessageKind::kLButtonDblClk); }
};

TEST(DesktopSeam, DoubleClicksFollowTheDesktopsTimeAndDistanceAndOnlyWindowsThatWantThemGetThem) {
  SimPlatform platform;
  // The second press must come within 300 ms and lie no more than 2 pixels away on either axis.
  platform.SetDoubleClickRule(DoubleClickRule{300, 2});
  DoubleClickWindow wants(platform);
  MouseWindow plain(platform);
  ASSERT_TRUE(wants.CreateAt(Rect{0, 0, 100, 100}));
  ASSERT_TRUE(plain.CreateAt(Rect{200, 0, 300, 100}));
  SimDesktop& desktop = platform.Desktop();
  // Drops moves and releases, so that the expectations list only how each press was reported.
  const auto presses = [](const MouseWindow& w) {
    std::vector<MessageKind> kinds;
    for (const MessageKind kind : w.handled) {
      if (kind == MessageKind::kLButtonDown || kind == MessageKind::kLButtonDblClk) kinds.push_back(kind);
    }
    return kinds;
  };
  desktop.Click(Point{10, 10});
  desktop.AdvanceTime(300);
  // Both limits are met exactly: 300 ms later and 2 pixels off on each axis. Distance is taken per
  // axis, since the diagonal would be about 2.8.
  desktop.Click(Point{12, 8});  // in time and near enough
  desktop.AdvanceTime(100);
  desktop.Click(Point{12, 8});  // the press after a double click starts afresh
  desktop.AdvanceTime(301);
  desktop.Click(Point{12, 8});  // too late
  // No time has passed since the last press, so only the 3 pixels in x keep this from being a
  // double click.
  desktop.Click(Point{15, 8});  // too far
  EXPECT_EQ(presses(wants),
            (std::vector<MessageKind>{MessageKind::kLButtonDown, MessageKind::kLButtonDblClk, MessageKind::kLButtonDown,
                                      MessageKind::kLButtonDown, MessageKind::kLButtonDown}));
  desktop.DoubleClick(Point{250, 50});
  EXPECT_EQ(presses(plain), (std::vector<MessageKind>{MessageKind::kLButtonDown, MessageKind::kLButtonDown}))
      << "a window that does not want double clicks gets two presses";
}

TEST(DesktopSeam, BitmapCanvasesCopyStretchAndBlendPixelsExactly) {
  SimPlatform platform;
  Bitmap source(2, 1);
  source.SetPixel(0, 0, 0xFF112233);
  source.SetPixel(1, 0, 0x80000000);  // half-transparent black
  Bitmap target = test::Solid(5, 2, 0xFFFFFFFF);
  {
    std::unique_ptr<Canvas> canvas = platform.CreateBitmapCanvas(target);
    // Doubles the source both ways: source column 0 fills target columns 0 and 1, column 1 fills 2
    // and 3, and both rows are alike.
    canvas->StretchBitmap(source, Rect{0, 0, 2, 1}, Rect{0, 0, 4, 2});
    // Starts at source pixel (1, 0), so just one pixel is left to copy and only (4, 0) is written.
    // The rectangle's column 5 lies outside the target, and (4, 1) has no source row and stays
    // white.
    canvas->CopyBitmap(source, Point{1, 0}, Rect{4, 0, 6, 2});
  }
  // Row by row, five pixels each. The half-transparent value arrives unchanged, because a copy
  // replaces the target's alpha too.
  const std::vector<uint32_t> copied = {0xFF112233, 0xFF112233, 0x80000000, 0x80000000, 0x80000000,
                                        0xFF112233, 0xFF112233, 0x80000000, 0x80000000, 0xFFFFFFFF};
  EXPECT_EQ(std::vector<uint32_t>(target.Pixels().begin(), target.Pixels().end()), copied);

  Bitmap blended = test::Solid(1, 1, 0xFFFFFFFF);
  platform.CreateBitmapCanvas(blended)->StretchBitmap(source, Rect{1, 0, 2, 1}, Rect{0, 0, 1, 1}, BitmapMode::kBlend);
  // Alpha 0x80 is 128, so white keeps 127 of 255 parts and black adds nothing: each colour channel
  // becomes 127, or 0x7F, and the result is opaque.
  EXPECT_EQ(blended.Pixel(0, 0), 0xFF7F7F7Fu);
}

}  // namespace
}  // namespace mc
