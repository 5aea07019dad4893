// Moving a window by its client area: the shared drag of the game and chat windows.
#include <gtest/gtest.h>

#include "backends/sim/SimPlatform.h"
#include "platform/Message.h"
#include "sim/ui/UiTestSupport.h"
#include "ui/WindowDrag.h"

namespace mc::test {
namespace {

constexpr Rect kStart{100, 100, 400, 300};

// A window that moves by its client area while `allowed` says so, and counts the moves the
// drag leaves to it.
class DraggedWindow : public HostWindow {
 public:
  using HostWindow::HostWindow;
  DragAllowed allowed = DragAllowed::kYes;
  int movesSeen = 0;

 protected:
  void OnLButtonDown(unsigned, Point) override { drag_.ButtonDown(); }
  void OnLButtonUp(unsigned, Point) override { drag_.ButtonUp(); }
  void OnMouseMove(unsigned flags, Point point) override {
    if (!drag_.MouseMove(flags, point, allowed)) ++movesSeen;
  }

 private:
  WindowDrag drag_{*this};
};

struct DragFixture : ::testing::Test {
  void SetUp() override { ASSERT_TRUE(window.CreateAt(kStart)); }
  SimPlatform platform;
  SimDesktop& desktop = platform.Desktop();
  DraggedWindow window{platform};
};

// The point pressed stays under the pointer however far it goes, beyond the window's old place
// too; the release ends the drag and gives the pointer back.
TEST_F(DragFixture, TheWindowFollowsThePointerWhileTheLeftButtonIsHeld) {
  desktop.MouseMove(Point{150, 120});
  desktop.MouseDown(Point{150, 120});
  EXPECT_TRUE(window.HasCapture());
  desktop.MouseMove(Point{170, 125});
  EXPECT_EQ(window.GetWindowRect(), kStart.Offset(20, 5));
  desktop.MouseMove(Point{600, 700});
  EXPECT_EQ(window.GetWindowRect(), kStart.Offset(450, 580));
  desktop.MouseUp(Point{600, 700});
  EXPECT_FALSE(window.HasCapture());
  desktop.MouseMove(Point{650, 720});
  EXPECT_EQ(window.GetWindowRect(), kStart.Offset(450, 580));
  EXPECT_EQ(window.movesSeen, 2);  // before the press and after the release
}

// A window that may not move now hands every move on and jumps nowhere when it may again: the
// last point seen is kept up to date meanwhile.
TEST_F(DragFixture, AWindowThatMayNotMoveStaysAndDoesNotJumpLater) {
  window.allowed = DragAllowed::kNo;
  desktop.MouseMove(Point{150, 120});
  desktop.MouseDown(Point{150, 120});
  desktop.MouseMove(Point{250, 220});
  EXPECT_EQ(window.GetWindowRect(), kStart);
  EXPECT_EQ(window.movesSeen, 2);
  window.allowed = DragAllowed::kYes;
  desktop.MouseMove(Point{260, 230});
  EXPECT_EQ(window.GetWindowRect(), kStart.Offset(10, 10));
  desktop.MouseUp(Point{260, 230});
}

// Only the left button alone drags: with a modifier, or with no button, the move is the window's.
TEST_F(DragFixture, OnlyTheLeftButtonAloneDrags) {
  const unsigned others[] = {0, kMkLButton | kMkShift, kMkLButton | kMkControl, kMkRButton};
  for (const unsigned flags : others) {
    desktop.SendInput(window,
                      Message{.kind = MessageKind::kMouseMove, .flags = 0, .point = Point{10, 10}, .window = &window});
    desktop.SendInput(
        window, Message{.kind = MessageKind::kMouseMove, .flags = flags, .point = Point{40, 30}, .window = &window});
    EXPECT_EQ(window.GetWindowRect(), kStart) << flags;
  }
}

}  // namespace
}  // namespace mc::test
