// Sizing and the display states of the game window: the first restore, the minimum, the frame's
// hit test and cursors, the sizing loop, dragging by the title band, the double click in the
// band, and full screen.
#include <gtest/gtest.h>

#include "backends/sim/SimWindowPeer.h"
#include "sim/game/GameTestSupport.h"

namespace mc {
namespace {

using test::ButtonWithId;
using test::DefaultButtons;
using test::GameCg;
using test::GameEntries;
using test::GameMachine;

// A title button's id is the base plus its kind, which is how ButtonWithId finds the buttons in
// these tests.
constexpr int kMaximise = GameTitleBar::kTitleButtonIdBase + GameTitleBar::kKindMaximise;
constexpr int kRestore = GameTitleBar::kTitleButtonIdBase + GameTitleBar::kKindRestore;
constexpr int kMinimise = GameTitleBar::kTitleButtonIdBase + GameTitleBar::kKindMinimise;

// The window starts maximised, so the restore button is the visible one of the pair and can be
// clicked.
TEST(GameDisplayStates, TheFirstRestoreCentresTheMinimumGameSizeInTheWorkArea) {
  GameMachine m(GameEntries(GameCg("", DefaultButtons())));
  m.Run([&](CGameDialog& game) {
    m.ClickOn(*ButtonWithId(game, kRestore));
    EXPECT_FALSE(game.Frame().IsMaximised());
    // The work area is 1920 by 1040 and the minimum 1000 by 700: (1920 - 1000) / 2 = 460 and (1040
    // - 700) / 2 = 170.
    EXPECT_EQ(game.GetWindowRect(), (Rect{460, 170, 1460, 870}));
    EXPECT_TRUE(ButtonWithId(game, kMaximise)->IsWindowVisible());
    EXPECT_FALSE(ButtonWithId(game, kRestore)->IsWindowVisible());
    // The page is placed relative to the window. Restored, it leaves 30 pixels for the title band
    // and a frame of 4 on the left, 3 on the right and 5 at the bottom, where the window's edges
    // can be grabbed.
    EXPECT_EQ(game.Browser()->GetWindowRect(), (Rect{4, 30, 1000 - 3, 700 - 5}));
  });
}

// The clamp uses the smaller work area; the first restore still takes minGameWidth, at x = 0.
TEST(GameDisplayStates, AMinimumWiderThanTheWorkAreaGivesWayToIt) {
  GameMachine m(GameEntries(GameCg("minGameWidth=2500\nminGameHeight=600\n", DefaultButtons())));
  m.Run([&](CGameDialog& game) {
    EXPECT_EQ(game.Frame().MinimumSize(), (Size{1920, 600}));
    game.RestoreWindow();
    // Centring would give x = (1920 - 2500) / 2 = -290, which is held at 0 so the left side stays
    // on the screen. The height fits, so y = (1040 - 600) / 2 = 220.
    EXPECT_EQ(game.GetWindowRect(), (Rect{0, 220, 2500, 820}));
  });
}

TEST(GameDisplayStates, TheRestoredRectangleIsWhereTheUserLastHadIt) {
  GameMachine m(GameEntries(GameCg("", DefaultButtons())));
  m.Run([&](CGameDialog& game) {
    game.RestoreWindow();
    // At 1100 by 800 this is above the minimum and away from the centred place, so the last check
    // can tell a remembered rectangle from a newly centred one.
    game.MoveWindow(Rect{100, 50, 1200, 850});
    game.MaximizeWindow();
    EXPECT_EQ(game.GetWindowRect(), (Rect{0, 0, 1920, 1040}));
    game.RestoreWindow();
    EXPECT_EQ(game.GetWindowRect(), (Rect{100, 50, 1200, 850}));
  });
}

// Restored at (460, 170, 1460, 870): each point of the frame, what the pointer shows there and
// which edge a press drags. The top edge never resizes.
TEST(GameDisplayStates, TheFrameResizesBySidesAndCornersButNotByItsTop) {
  // `edge` is empty where a press must start no resize. For example, (461, 175) is 1 pixel from
  // the left and 5 from the top, so it counts as a corner, while (462, 500) is near the left side
  // only.
  struct Case {
    Point screen;
    CursorShape cursor;
    std::optional<SizingEdge> edge;
  } cases[] = {
      {{461, 175}, CursorShape::kSizeNWSE, SizingEdge::kTopLeft},
      {{1459, 180}, CursorShape::kSizeNESW, SizingEdge::kTopRight},
      {{462, 868}, CursorShape::kSizeNESW, SizingEdge::kBottomLeft},
      {{1455, 868}, CursorShape::kSizeNWSE, SizingEdge::kBottomRight},
      {{462, 500}, CursorShape::kSizeWE, SizingEdge::kLeft},
      {{1458, 500}, CursorShape::kSizeWE, SizingEdge::kRight},
      {{900, 867}, CursorShape::kSizeNS, SizingEdge::kBottom},
      {{900, 170}, CursorShape::kArrow, std::nullopt},  // the top edge, in the title band
  };
  // A new window for each point keeps one press from moving the frame that the next point is
  // measured against, and leaves the list of drags empty at the start.
  for (const Case& c : cases) {
    GameMachine m(GameEntries(GameCg("", DefaultButtons())));
    m.Run([&](CGameDialog& game) {
      game.RestoreWindow();
      m.platform.Desktop().MouseMove(c.screen);
      EXPECT_EQ(m.platform.PeerOf(game)->Cursor(), c.cursor) << c.screen.x << "," << c.screen.y;
      m.platform.Desktop().MouseDown(c.screen);
      const std::vector<SizingEdge>& drags = m.platform.PeerOf(game)->ResizeDrags();
      // No recorded drag is turned into an empty optional, so points that resize and points that
      // do not share one comparison.
      EXPECT_EQ(drags.empty() ? std::nullopt : std::optional(drags.back()), c.edge) << c.screen.x << "," << c.screen.y;
      m.platform.Desktop().MouseUp(c.screen);
    });
  }
}

TEST(GameDisplayStates, MaximisedAndFullScreenAreClientAreaEverywhereAndDoNotMove) {
  GameMachine m(GameEntries(GameCg("", DefaultButtons())));
  m.Run([&](CGameDialog& game) {
    SimDesktop& desktop = m.platform.Desktop();
    // The first round runs maximised, the second in full screen.
    for (int round = 0; round < 2; ++round) {
      if (round == 1) game.EnterFullScreen();
      const Rect before = game.GetWindowRect();
      desktop.MouseMove(Point{1, 500});  // the left edge of a restored window
      EXPECT_EQ(m.platform.PeerOf(game)->Cursor(), CursorShape::kArrow);
      desktop.MouseDown(Point{1, 500});
      desktop.MouseMove(Point{101, 520});
      desktop.MouseUp(Point{101, 520});
      EXPECT_TRUE(m.platform.PeerOf(game)->ResizeDrags().empty());
      EXPECT_EQ(game.GetWindowRect(), before);
    }
  });
}

// Whichever edge is dragged, a size below the minimum grows the right and bottom edges.
TEST(GameDisplayStates, ResizingBelowTheMinimumByTheLeftEdgeMovesTheRightEdge) {
  // The window starts at the minimum, 1000 by 700, so any narrowing falls below it.
  GameMachine m(GameEntries(GameCg("", DefaultButtons())));
  m.Run([&](CGameDialog& game) {
    game.RestoreWindow();
    SimDesktop& desktop = m.platform.Desktop();
    desktop.MouseMove(Point{461, 500});
    desktop.MouseDown(Point{461, 500});
    // Without an active drag the moves below would say nothing about the clamp.
    ASSERT_TRUE(desktop.ResizeDragActive());
    desktop.MouseMove(Point{361, 500});  // wider: no clamp
    // The press was 1 pixel inside the edge and that distance is kept: pointer 361 puts the left
    // edge at 360, which makes the window 1100 wide.
    EXPECT_EQ(game.GetWindowRect(), (Rect{360, 170, 1460, 870}));
    desktop.MouseMove(Point{561, 500});  // 900 wide
    // The left edge follows the pointer to 560, which leaves 900. The missing 100 goes to the
    // right edge: 560 + 1000 = 1560.
    EXPECT_EQ(game.GetWindowRect(), (Rect{560, 170, 1560, 870}));
    desktop.MouseUp(Point{561, 500});
    EXPECT_FALSE(desktop.ResizeDragActive());
  });
}

TEST(GameDisplayStates, TheTitleBandDragsARestoredWindow) {
  GameMachine m(GameEntries(GameCg("", DefaultButtons())));
  m.Run([&](CGameDialog& game) {
    game.RestoreWindow();
    SimDesktop& desktop = m.platform.Desktop();
    // This is 15 pixels below the window's top at 170, inside the 30-pixel title band.
    desktop.MouseMove(Point{800, 185});
    desktop.MouseDown(Point{800, 185});
    desktop.MouseMove(Point{850, 215});
    // The second move goes back past the starting point. The window must follow the whole way from
    // the press, 100 left and 15 down, so (460, 170) becomes (360, 185).
    desktop.MouseMove(Point{700, 200});
    desktop.MouseUp(Point{700, 200});
    EXPECT_EQ(game.GetWindowRect(), (Rect{360, 185, 1360, 885}));
    // Capture has to be given up with the button, or later pointer moves would still go to the
    // window.
    EXPECT_FALSE(game.HasCapture());
    desktop.MouseMove(Point{900, 300});  // without the button the window stays
    EXPECT_EQ(game.GetWindowRect(), (Rect{360, 185, 1360, 885}));
  });
}

TEST(GameDisplayStates, ADoubleClickInTheTitleBandTogglesExceptInFullScreen) {
  GameMachine m(GameEntries(GameCg("", DefaultButtons())));
  m.Run([&](CGameDialog& game) {
    SimDesktop& desktop = m.platform.Desktop();
    // Maximised, the window's top is at 0, so y = 10 lies in the band.
    desktop.DoubleClick(Point{800, 10});
    EXPECT_FALSE(game.Frame().IsMaximised());
    EXPECT_EQ(game.GetWindowRect(), (Rect{460, 170, 1460, 870}));
    // Moves the clock well past the last double click, so that the next one stands on its own.
    m.platform.SetTickCount(10000);
    // The restored window's top is at 170, so the band is now around y = 180.
    desktop.DoubleClick(Point{800, 180});
    EXPECT_TRUE(game.Frame().IsMaximised());
    m.platform.SetTickCount(20000);
    desktop.DoubleClick(Point{800, 100});  // below the band: the page's, not the window's
    EXPECT_TRUE(game.Frame().IsMaximised());

    // In full screen the page covers the window; a double click in the band's place that
    // reaches the window all the same changes nothing.
    game.EnterFullScreen();
    // Built by hand and given straight to the window's translation, because a simulated click at
    // this point would go to the page lying over it.
    Message doubleClick;
    doubleClick.kind = MessageKind::kLButtonDblClk;
    doubleClick.point = Point{800, 10};
    doubleClick.window = &game;
    // False means the window did not take the message.
    EXPECT_FALSE(desktop.PreTranslate(game, doubleClick));
    EXPECT_TRUE(game.Frame().IsFullScreen());
    // The frame still reports maximised in full screen, as this is the state it will return to.
    EXPECT_TRUE(game.Frame().IsMaximised());
  });
}

TEST(GameDisplayStates, FullScreenFromMaximisedReturnsMaximisedWithTheRestoreButton) {
  GameMachine m(GameEntries(GameCg("", DefaultButtons())));
  m.Run([&](CGameDialog& game) {
    game.EnterFullScreen();
    EXPECT_TRUE(game.Frame().IsFullScreen());
    EXPECT_TRUE(game.IsWindowVisible());
    EXPECT_EQ(game.GetWindowRect(), (Rect{0, 0, 1920, 1080})) << "the screen, panels included";
    // In full screen the page gets the whole window, with neither title band nor frame margins.
    EXPECT_EQ(game.Browser()->GetWindowRect(), (Rect{0, 0, 1920, 1080}));
    for (const auto& button : game.TitleBar().Buttons()) EXPECT_FALSE(button->IsWindowVisible());
    EXPECT_FALSE(game.TitleBar().AccountBarToggle()->IsWindowVisible());
    EXPECT_FALSE(game.TitleBar().Logo()->IsWindowVisible());
    EXPECT_EQ(m.platform.PeerOf(game)->FullScreenRequests(), std::vector<bool>{true});

    game.LeaveFullScreen();
    EXPECT_FALSE(game.Frame().IsFullScreen());
    EXPECT_TRUE(game.Frame().IsMaximised());
    EXPECT_EQ(game.GetWindowRect(), (Rect{0, 0, 1920, 1040}));
    // Only one of the restore and maximise buttons shows at a time, so leaving full screen must
    // pick by the state returned to and not simply show every button again.
    EXPECT_TRUE(ButtonWithId(game, kRestore)->IsWindowVisible());
    EXPECT_FALSE(ButtonWithId(game, kMaximise)->IsWindowVisible());
    EXPECT_TRUE(ButtonWithId(game, kMinimise)->IsWindowVisible());
    EXPECT_TRUE(game.TitleBar().Logo()->IsWindowVisible());
    EXPECT_FALSE(game.TitleBar().ChatButton()->IsWindowVisible()) << "no agent name yet";
    // Maximised, the page keeps the 30 pixels of the title band but has no margins at the sides or
    // bottom, as there is no edge to drag.
    EXPECT_EQ(game.Browser()->GetWindowRect(), (Rect{0, 30, 1920, 1040}));
    // One request to enter and one to leave: repeated or missing requests to the desktop would
    // show here.
    EXPECT_EQ(m.platform.PeerOf(game)->FullScreenRequests(), (std::vector<bool>{true, false}));
  });
}

TEST(GameDisplayStates, FullScreenFromRestoredReturnsToTheSameRectangle) {
  GameMachine m(GameEntries(GameCg("", DefaultButtons())));
  m.Run([&](CGameDialog& game) {
    game.RestoreWindow();
    // Moved away from the centred place, so that returning to the default rectangle would fail the
    // test.
    game.MoveWindow(Rect{300, 100, 1400, 900});
    game.EnterFullScreen();
    game.LeaveFullScreen();
    EXPECT_FALSE(game.Frame().IsMaximised());
    EXPECT_EQ(game.GetWindowRect(), (Rect{300, 100, 1400, 900}));
    EXPECT_TRUE(ButtonWithId(game, kMaximise)->IsWindowVisible());
    EXPECT_FALSE(ButtonWithId(game, kRestore)->IsWindowVisible());
    // The restored margins are back: 1100 - 3 = 1097 and 800 - 5 = 795, measured within the
    // window.
    EXPECT_EQ(game.Browser()->GetWindowRect(), (Rect{4, 30, 1100 - 3, 800 - 5}));
  });
}

// Without panels the work area is the screen: coming back maximised is no resize at all, and
// the page must still go below the title band again.
TEST(GameDisplayStates, LeavingFullScreenOnADesktopWithoutPanelsLaysThePageOutAgain) {
  GameMachine m(GameEntries(GameCg("", DefaultButtons())));
  // Set before the window is made, so it is maximised to the whole screen from the start and its
  // rectangle is the same in both states.
  m.platform.Desktop().SetWorkArea(Rect{0, 0, 1920, 1080});
  m.Run([&](CGameDialog& game) {
    game.EnterFullScreen();
    EXPECT_EQ(game.Browser()->GetWindowRect(), (Rect{0, 0, 1920, 1080}));
    game.LeaveFullScreen();
    EXPECT_EQ(game.Browser()->GetWindowRect(), (Rect{0, 30, 1920, 1080}));
  });
}

TEST(GameDisplayStates, TheMinimiseButtonMinimisesThroughTheDesktopAndKeepsTheState) {
  GameMachine m(GameEntries(GameCg("", DefaultButtons())));
  m.Run([&](CGameDialog& game) {
    m.ClickOn(*ButtonWithId(game, kMinimise));
    EXPECT_TRUE(game.IsIconic());
    EXPECT_EQ(m.platform.PeerOf(game)->ShowHistory().back(), ShowState::kMinimize);
    // Minimising is a state of the desktop's window, separate from the frame's own, so the frame
    // goes on reporting maximised.
    EXPECT_TRUE(game.Frame().IsMaximised());
    // The normal position is the maximised rectangle, so it cannot be read as the size the window
    // would have when restored.
    EXPECT_EQ(game.GetWindowPlacement().normalPosition, (Rect{0, 0, 1920, 1040}));
  });
}

}  // namespace
}  // namespace mc
