// The game window's frame on its own, in the smallest window that hosts it: the minimum through
// the desktop's sizing loop, the display states and the places they return to, the double click
// in the title band, and degenerate sheets.
#include <gtest/gtest.h>

#include "backends/sim/SimWindowPeer.h"
#include "sim/game/GameTestSupport.h"
#include "sim/game/PartsHost.h"
#include "unit/support/PngWriter.h"

namespace mc::test {
namespace {

constexpr Rect kWork{0, 0, 1920, 1040};
constexpr Rect kScreen{0, 0, 1920, 1080};
constexpr Rect kFirstRestore{460, 170, 1460, 870};  // the minimum, 1000 x 700, centred in the work area

// Every edge pressed where the frame has it and dragged: inwards the window keeps the minimum by
// its right and bottom edges, outwards it grows.
TEST(GameFramePart, TheSizingLoopKeepsTheMinimumWhicheverEdgeIsDragged) {
  struct Case {
    Point press;
    Point by;
    Rect expected;
  } cases[] = {
      {{462, 500}, {200, 0}, {660, 170, 1660, 870}},       // left, inwards
      {{462, 500}, {-100, 0}, {360, 170, 1460, 870}},      // left, outwards
      {{1458, 500}, {-200, 0}, kFirstRestore},             // right
      {{900, 867}, {0, -200}, kFirstRestore},              // bottom
      {{900, 867}, {0, 50}, {460, 170, 1460, 920}},        // bottom, outwards
      {{461, 175}, {200, 200}, {660, 370, 1660, 1070}},    // top-left
      {{1459, 180}, {-200, 200}, {460, 370, 1460, 1070}},  // top-right
      {{462, 868}, {200, -200}, {660, 170, 1660, 870}},    // bottom-left
      {{1455, 868}, {100, -100}, {460, 170, 1560, 870}},   // bottom-right: wider, not lower
  };
  for (const Case& c : cases) {
    GameMachine m(GameEntries(GameCg("", DefaultButtons())));
    RunHost(m, [&](PartsHost& host) {
      host.page->ShowWindow(ShowState::kHide);  // the host does not lay it out of the frame's way
      host.frame.RestoreWindow();
      SimDesktop& desktop = m.platform.Desktop();
      desktop.MouseMove(c.press);
      desktop.MouseDown(c.press);
      ASSERT_TRUE(desktop.ResizeDragActive()) << c.press.x << "," << c.press.y;
      const Point to{c.press.x + c.by.x, c.press.y + c.by.y};
      desktop.MouseMove(to);
      desktop.MouseUp(to);
      EXPECT_EQ(host.GetWindowRect(), c.expected) << c.press.x << "," << c.press.y << " by " << c.by.x << "," << c.by.y;
    });
  }
}

// Each state places the window itself, shown normally: maximised over the work area, restored
// where the user last had it, full screen over the whole screen with the page. Full screen
// keeps the state to return to, a maximise of the maximised window keeps the restored place,
// and each return from full screen has the host lay its children out. The band shows the
// restore button maximised, the maximise button restored, and neither in full screen.
TEST(GameFramePart, EachStateKeepsThePlaceToReturnTo) {
  GameMachine m(GameEntries(GameCg("", DefaultButtons())));
  RunHost(m, [&](PartsHost& host) {
    GameFrame& frame = host.frame;
    const Window& maximise = *host.titleBar.FirstButtonOfKind(GameTitleBar::kKindMaximise);
    const Window& restore = *host.titleBar.FirstButtonOfKind(GameTitleBar::kKindRestore);
    const auto expect = [&](FrameState state, const Rect& rect, const char* step) {
      EXPECT_EQ(frame.State(), state) << step;
      EXPECT_EQ(host.GetWindowRect(), rect) << step;
      EXPECT_TRUE(host.IsWindowVisible()) << step;
      EXPECT_EQ(host.GetShowState(), ShowState::kShowNormal) << step;
      EXPECT_EQ(maximise.IsWindowVisible(), state == FrameState::kRestored) << step;
      EXPECT_EQ(restore.IsWindowVisible(), state == FrameState::kMaximised) << step;
    };
    const Rect moved{100, 50, 1200, 850};

    expect(FrameState::kMaximised, kWork, "opened");
    frame.ToggleFullScreen();
    expect(FrameState::kFullScreen, kScreen, "full screen from maximised");
    EXPECT_TRUE(frame.IsMaximised());
    EXPECT_EQ(host.page->GetWindowRect(), kScreen);
    frame.ToggleFullScreen();
    expect(FrameState::kMaximised, kWork, "back from full screen");
    frame.RestoreWindow();
    expect(FrameState::kRestored, kFirstRestore, "the first restore");

    host.MoveWindow(moved);
    frame.MaximizeWindow();
    frame.MaximizeWindow();
    expect(FrameState::kMaximised, kWork, "maximised twice");
    frame.RestoreWindow();
    expect(FrameState::kRestored, moved, "restored where the user had it");
    frame.EnterFullScreen();
    expect(FrameState::kFullScreen, kScreen, "full screen from restored");
    EXPECT_FALSE(frame.IsMaximised());
    frame.LeaveFullScreen();
    expect(FrameState::kRestored, moved, "back from full screen");
    frame.MaximizeWindow();
    frame.RestoreWindow();
    expect(FrameState::kRestored, moved, "restored again");

    EXPECT_EQ(host.layouts, 2);
    EXPECT_EQ(m.platform.PeerOf(host)->FullScreenRequests(), (std::vector<bool>{true, false, true, false}));
  });
}

// A double click toggles maximised and restored only inside the title band, counted from the
// window's top on the screen whichever window the point belongs to; a single press, a point
// below the band and full screen toggle nothing.
TEST(GameFramePart, ADoubleClickTogglesOnlyInTheTitleBand) {
  enum Target { kHost, kCloseButton, kPage };
  struct Case {
    const char* what;
    FrameState from;
    MessageKind kind;
    Target target;
    Point point;
    bool toggles;
  } cases[] = {
      {"in the band", FrameState::kMaximised, MessageKind::kLButtonDblClk, kHost, {800, 10}, true},
      {"the band's last row", FrameState::kMaximised, MessageKind::kLButtonDblClk, kHost, {800, 29}, true},
      {"just below the band", FrameState::kMaximised, MessageKind::kLButtonDblClk, kHost, {800, 30}, false},
      {"restored, in the band", FrameState::kRestored, MessageKind::kLButtonDblClk, kHost, {800, 10}, true},
      {"on a title button", FrameState::kMaximised, MessageKind::kLButtonDblClk, kCloseButton, {2, 2}, true},
      {"on the page below the band", FrameState::kMaximised, MessageKind::kLButtonDblClk, kPage, {10, 10}, false},
      {"a single press", FrameState::kMaximised, MessageKind::kLButtonDown, kHost, {800, 10}, false},
      {"in full screen", FrameState::kFullScreen, MessageKind::kLButtonDblClk, kHost, {800, 10}, false},
  };
  for (const Case& c : cases) {
    GameMachine m(GameEntries(GameCg("", DefaultButtons())));
    RunHost(m, [&](PartsHost& host) {
      GameFrame& frame = host.frame;
      if (c.from == FrameState::kRestored) frame.RestoreWindow();
      if (c.from == FrameState::kFullScreen) frame.EnterFullScreen();
      Message msg;
      msg.kind = c.kind;
      msg.point = c.point;
      Window* targets[] = {&host, host.titleBar.FirstButtonOfKind(GameTitleBar::kKindClose), host.page.get()};
      msg.window = targets[c.target];
      EXPECT_EQ(frame.OnDoubleClick(msg), c.toggles) << c.what;
      const FrameState expected = !c.toggles                         ? c.from
                                  : c.from == FrameState::kMaximised ? FrameState::kRestored
                                                                     : FrameState::kMaximised;
      EXPECT_EQ(frame.State(), expected) << c.what;
    });
  }
}

// A sheet too small for its pictures gives pieces of the configured sizes with nothing in them;
// edges that name no picture give pieces of no size, and so a band that no double click finds.
// Either way no piece is painted and the states still place the window.
TEST(GameFramePart, DegenerateSheetsLeaveAFrameOfNothingThatStillChangesState) {
  struct Case {
    const char* what;
    std::string extraGlobal;
    bool onePixelSheet;
    Size topLeft;
    bool bandToggles;
  } cases[] = {
      {"a sheet of one transparent pixel", "", true, GameSkinArt::kPieces[0], true},
      {"edges naming no picture",
       "edgeImage1=0\nedgeImage2=0\nedgeImage3=0\nedgeImage4=0\n"
       "edgeImage5=0\nedgeImage6=0\nedgeImage7=0\nedgeImage8=0\n",
       false, Size{0, 0}, false},
  };
  for (const Case& c : cases) {
    Entries entries = GameEntries(GameCg(c.extraGlobal, DefaultButtons()));
    if (c.onePixelSheet) {
      entries = Without(std::move(entries), "config/style.png");
      entries.emplace_back("config/style.png", EncodePng(Bitmap(1, 1)));
    }
    GameMachine m(entries);
    RunHost(m, [&](PartsHost& host) {
      GameFrame& frame = host.frame;
      EXPECT_EQ(frame.Sizes()[kEdgeTopLeft], c.topLeft) << c.what;
      frame.RestoreWindow();
      EXPECT_EQ(host.GetWindowRect(), kFirstRestore) << c.what;
      m.platform.Desktop().Settle();
      const Bitmap& shown = m.platform.PeerOf(host)->Surface();
      for (const Point at : {Point{0, 0}, Point{500, 10}, Point{999, 0}, Point{1, 300}, Point{998, 300}, Point{0, 699},
                             Point{500, 698}, Point{999, 699}}) {
        for (const uint32_t rgb : GameSkinArt::kPieceRgb) {
          EXPECT_NE(shown.Pixel(at.x, at.y) & 0xFFFFFFu, rgb) << c.what << " at " << at.x << "," << at.y;
        }
      }

      Message doubleClick;
      doubleClick.kind = MessageKind::kLButtonDblClk;
      doubleClick.point = Point{500, 0};
      doubleClick.window = &host;
      for (int y = 0; y < 30; ++y) {
        doubleClick.point.y = y;
        if (frame.OnDoubleClick(doubleClick)) break;
      }
      EXPECT_EQ(frame.IsMaximised(), c.bandToggles) << c.what;
      frame.MaximizeWindow();
      EXPECT_EQ(host.GetWindowRect(), kWork) << c.what;
    });
  }
}

}  // namespace
}  // namespace mc::test
