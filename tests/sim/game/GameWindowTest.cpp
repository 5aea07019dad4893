// The game window's object: opening, the initialisation's steps and their failures, painting
// the frame, the layout of its children, and the close question.
#include <gtest/gtest.h>

#include "backends/sim/SimBrowserPeer.h"
#include "backends/sim/SimWindowPeer.h"
#include "game/GameDialogCallback.h"
#include "platform/Codepage.h"
#include "platform/MessageBox.h"
#include "sim/game/GameTestSupport.h"
#include "skin/SkinImages.h"

namespace mc {
namespace {

using test::ButtonWithId;
using test::DefaultButtons;
using test::GameCg;
using test::GameEntries;
using test::GameMachine;
using test::GameSkinArt;

// The work area GameMachine sets: the 1080-row screen less 40 rows at the bottom.
constexpr Rect kWork{0, 0, 1920, 1040};
// The height of the top pieces in GameSkinArt, which is where the page begins.
constexpr int kBand = 30;  // h2
constexpr int kRight = 3;  // w5
// A title button's control id is the base plus the `type` of its configuration entry, so two
// entries of one type share an id.
constexpr int kClose = GameTitleBar::kTitleButtonIdBase + GameTitleBar::kKindClose;
constexpr int kMaximise = GameTitleBar::kTitleButtonIdBase + GameTitleBar::kKindMaximise;
constexpr int kRestore = GameTitleBar::kTitleButtonIdBase + GameTitleBar::kKindRestore;

TEST(GameWindow, OpensMaximisedOverTheWorkAreaWithThePageBelowTheTitleBand) {
  GameMachine m(GameEntries(GameCg("", DefaultButtons())));
  ASSERT_TRUE(m.configured);
  m.Run([&](CGameDialog& game) {
    EXPECT_TRUE(game.IsInitialised());
    EXPECT_TRUE(game.Frame().IsMaximised());
    EXPECT_TRUE(game.IsWindowVisible());
    EXPECT_EQ(game.GetWindowRect(), kWork);
    EXPECT_EQ(game.GetWindowText(), Utf8ToGbk("苍穹之城"));
    EXPECT_NE(game.GetExStyle() & kExStyleAppWindow, 0u) << "a taskbar button";
    EXPECT_EQ(game.GetStyle() & (kStyleCaption | kStyleThickFrame), 0u) << "no frame of the desktop's";
    EXPECT_EQ(game.Frame().MinimumSize(), (Size{1000, 700}));
    EXPECT_EQ(m.platform.PeerOf(game)->MinimumSize(), (Size{1000, 700}));
    EXPECT_TRUE(m.platform.PeerOf(game)->Icon().has_value());

    // Both buttons sit at x=-56, so just the one that applies to the present state may show.
    EXPECT_FALSE(ButtonWithId(game, kMaximise)->IsWindowVisible());
    EXPECT_TRUE(ButtonWithId(game, kRestore)->IsWindowVisible());
    // x=-28 counts back from the right edge: 1920 - 28 = 1892, and the 20 x 18 picture ends at
    // 1912 and 21.
    EXPECT_EQ(ButtonWithId(game, kClose)->GetWindowRect(), (Rect{1920 - 28, 3, 1920 - 28 + 20, 21}));
    EXPECT_FALSE(game.TitleBar().ChatButton()->IsWindowVisible()) << "no agent yet";
    EXPECT_TRUE(game.TitleBar().AccountBarToggle()->IsWindowVisible());
    EXPECT_FALSE(game.AccountBar()->IsWindowVisible());
    // logx=4 and logy=2 with the 30 x 24 picture give 34 and 26.
    EXPECT_EQ(game.TitleBar().Logo()->GetWindowRect(), (Rect{4, 2, 34, 26}));

    CWebBrowserEx& browser = *game.Browser();
    EXPECT_EQ(browser.GetDlgCtrlID(), CGameDialog::kBrowserId);
    // Maximised, the page reaches the left, right and bottom edges, since just the title band is
    // drawn.
    EXPECT_EQ(browser.GetWindowRect(), (Rect{0, kBand, 1920, 1040}));
    const SimBrowserPeer& page = *m.platform.BrowserPeerOf(browser);
    // The browser is given a blank page before the game's address, so a test that counts
    // navigations starts from two.
    EXPECT_EQ(page.Navigations(), (std::vector<std::u16string>{u"about:blank", u"http://127.0.0.1:1/game?server=1"}));
    EXPECT_TRUE(page.Silent());
    EXPECT_EQ(browser.Controller().ConnectedBrowser(), &browser);
    std::vector<std::u16string> names = game.ScriptObject().MethodNames();
    EXPECT_EQ(names, std::vector<std::u16string>{u"JsCallClient"});
  });
  EXPECT_TRUE(m.platform.Failures().empty());
}

// The window still shows; what the steps after the failing one make is missing and the window
// is not initialised, so resizing does not lay it out.
TEST(GameWindow, InitialisationStopsAtTheFirstStepThatFails) {
  // The rows follow the order of the steps: each later picture, when missing, leaves one more
  // stage done. Browser and buttons appear together, so these cases do not tell which of the two
  // comes first.
  struct Case {
    const char* missing;
    bool browser, buttons, toggle, chat, logo;
  } cases[] = {
      {"config/style.png", false, false, false, false, false},
      {"config/login_n.png", true, true, false, false, false},
      {"config/mm_d.png", true, true, true, false, false},
      {"config/logo.png", true, true, true, true, false},
  };
  for (const Case& c : cases) {
    GameMachine m(test::Without(GameEntries(GameCg("", DefaultButtons())), c.missing));
    m.Run([&](CGameDialog& game) {
      EXPECT_TRUE(game.IsWindowVisible()) << c.missing;
      EXPECT_FALSE(game.IsInitialised()) << c.missing;
      // A browser object may exist without its window, so both are asked.
      EXPECT_EQ(game.Browser() != nullptr && game.Browser()->IsCreated(), c.browser) << c.missing;
      EXPECT_EQ(!game.TitleBar().Buttons().empty(), c.buttons) << c.missing;
      EXPECT_EQ(game.TitleBar().AccountBarToggle() != nullptr, c.toggle) << c.missing;
      EXPECT_EQ(game.TitleBar().ChatButton() != nullptr, c.chat) << c.missing;
      EXPECT_EQ(game.TitleBar().Logo() != nullptr, c.logo) << c.missing;
      EXPECT_FALSE(game.Frame().IsMaximised()) << c.missing;
    });
    // One failure gives one message: the steps after it are not tried and so add none.
    ASSERT_EQ(m.platform.MessageBoxes().size(), 1u) << c.missing;
    EXPECT_EQ(m.platform.MessageBoxes()[0].text, Utf8ToGbk("读取图片失败")) << c.missing;
  }
}

// The pieces as the last paint drew them: which piece (by its colour) went where.
std::vector<std::pair<uint32_t, Rect>> PaintedPieces(const SimWindowPeer& peer) {
  std::vector<std::pair<uint32_t, Rect>> pieces;
  for (const DrawOp& op : peer.LastPaint()) {
    // Text and empty pictures are passed over, so a piece without a rectangle leaves no entry in
    // the list.
    if (op.kind != DrawOp::Kind::kBitmap || op.bitmap == nullptr || op.bitmap->Empty()) continue;
    // Each piece is one solid colour, so its first pixel identifies it; the mask drops the alpha
    // that Fill set.
    pieces.emplace_back(op.bitmap->Pixel(0, 0) & 0xFFFFFFu, op.dest);
  }
  return pieces;
}

TEST(GameWindow, TheFrameIsDrawnForEachDisplayStateWithAsymmetricCorners) {
  GameMachine m(GameEntries(GameCg("", DefaultButtons())));
  m.Run([&](CGameDialog& game) {
    SimWindowPeer& peer = *m.platform.PeerOf(game);
    const uint32_t* rgb = GameSkinArt::kPieceRgb;
    EXPECT_EQ(PaintedPieces(peer), (std::vector<std::pair<uint32_t, Rect>>{{rgb[1], Rect{0, 0, 1920, kBand}}}))
        << "maximised: the title band alone, across the whole width";

    game.RestoreWindow();
    m.platform.Desktop().Settle();
    // The restored window takes the configured minimum size, minGameWidth by minGameHeight.
    const int W = 1000, H = 700;  // w1 12 and w3 20 differ; h6, h7, h8 are 5
    // The comparison includes the drawing order: top corners, top band, sides, bottom corners,
    // bottom band. The sides run from 30 to 700 - 5 = 695, and the bottom band from 6 to 1000 - 8
    // = 992, between corners of unequal width.
    EXPECT_EQ(PaintedPieces(peer), (std::vector<std::pair<uint32_t, Rect>>{
                                       {rgb[0], Rect{0, 0, 12, 30}},
                                       {rgb[2], Rect{W - 20, 0, W, 30}},
                                       {rgb[1], Rect{12, 0, W - 20, 30}},
                                       {rgb[3], Rect{0, 30, 4, H - 5}},
                                       {rgb[4], Rect{W - 3, 30, W, H - 5}},
                                       {rgb[5], Rect{0, H - 5, 6, H}},
                                       {rgb[7], Rect{W - 8, H - 5, W, H}},
                                       {rgb[6], Rect{6, H - 5, W - 8, H}},
                                   }));
    // The surface is checked as well as the list of operations, at the pixels on both sides of a
    // joint: 979 is the band's last column and 980 the right corner's first.
    EXPECT_EQ(m.platform.PeerOf(game)->Surface().Pixel(12, 10) & 0xFFFFFFu, rgb[1]) << "the band starts at w1";
    EXPECT_EQ(m.platform.PeerOf(game)->Surface().Pixel(W - 21, 10) & 0xFFFFFFu, rgb[1]) << "and ends at W - w3";
    EXPECT_EQ(m.platform.PeerOf(game)->Surface().Pixel(W - 20, 10) & 0xFFFFFFu, rgb[2]);

    game.EnterFullScreen();
    m.platform.Desktop().Settle();
    EXPECT_TRUE(PaintedPieces(peer).empty()) << "full screen draws no frame";
    for (const DrawOp& op : peer.LastPaint()) EXPECT_NE(op.kind, DrawOp::Kind::kText);
  });
}

// The welcome line shows the name the service sent (UTF-8) as its characters; the toggle
// follows it at the line's byte length in average character widths, plus 10.
TEST(GameWindow, TitleAndWelcomeLineAreDrawnAndTheToggleFollowsTheLine) {
  // No button sections are given here; the title, the welcome line and the toggle do not depend on
  // them.
  GameMachine m(GameEntries(GameCg()));
  m.account.user_name = "张三";
  m.Run([&](CGameDialog& game) {
    // A fresh paint of the whole window, so that LastPaint holds both texts and not a partial
    // repaint.
    game.Invalidate(true);
    m.platform.Desktop().Settle();
    std::vector<TextRun> texts;
    for (const DrawOp& op : m.platform.PeerOf(game)->LastPaint()) {
      if (op.kind == DrawOp::Kind::kText) texts.push_back(op.text);
    }
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].textGbk, Utf8ToGbk("苍穹之城"));
    EXPECT_EQ(texts[0].rect.TopLeft(), (Point{40, 6}));
    // A COLORREF keeps red in its low byte: 10540278 is 0xA0D4F6, so red 246, green 212, blue 160.
    EXPECT_EQ(texts[0].colour, Colour::FromColorRef(10540278));
    EXPECT_EQ(texts[0].backgroundMode, BackgroundMode::kTransparent);
    EXPECT_EQ(texts[0].font.weight, 700);
    const std::string welcome = Utf8ToGbk("欢迎您，张三");
    EXPECT_EQ(texts[1].textGbk, welcome);
    EXPECT_EQ(texts[1].rect.TopLeft(), (Point{200, 8}));
    const int average = m.platform.GetFontMetrics(texts[1].font).averageCharWidth;
    // The length is counted in GBK bytes, not characters: six characters make 12 bytes, so the
    // toggle starts at 200 + 12 * average + 10. Its size is that of the login picture, 24 x 20.
    EXPECT_EQ(game.TitleBar().AccountBarToggle()->GetWindowRect(),
              Rect::At(Point{200 + static_cast<int>(welcome.size()) * average + 10, 7}, Size{24, 20}));
  });
}

TEST(GameWindow, TitleButtonsTakeTheirPicturesTipsAndLinksFromTheirEntries) {
  // The count is given by hand here and has to match the three sections below.
  GameMachine m(
      GameEntries(GameCg("gameButtonCount=3\n",
                         "[gamebutton1]\nx=-28\ny=3\ntype=5\nimage=9\ntips=关闭\ncolor=255\n"
                         "[gamebutton2]\nx=-200\ny=3\ntype=12\nimage=9\ntitle=客服\nurl=http://127.0.0.1:1/s?a=1;b=2\n"
                         "[gamebutton3]\nx=-250\ny=3\ntype=1\nimage=9\nurl=http://127.0.0.1:1/forum\n")));
  m.Run([&](CGameDialog& game) {
    ASSERT_EQ(game.TitleBar().Buttons().size(), 3u);
    CxSkinButton& close = *game.TitleBar().Buttons()[0];
    EXPECT_EQ(close.GetDlgCtrlID(), kClose);
    // color=255 is a COLORREF too, so it comes out as pure red.
    EXPECT_EQ(close.textColour, (Colour{255, 0, 0}));
    SimWindowPeer& peer = *m.platform.PeerOf(close);
    EXPECT_EQ(peer.Surface().Pixel(5, 5) & 0xFFFFFFu, GameSkinArt::kButtonRgb[0]) << "the normal picture";
    m.platform.Desktop().MouseMove(m.Centre(close));
    // Settle lets the pending repaint run; without it the surface would still show the previous
    // state.
    m.platform.Desktop().Settle();
    // The sheet holds the states as normal, pressed, hover, so hovering shows index 2 and pressing
    // index 1.
    EXPECT_EQ(peer.Surface().Pixel(5, 5) & 0xFFFFFFu, GameSkinArt::kButtonRgb[2]) << "the hover picture";
    m.platform.Desktop().MouseDown(m.Centre(close));
    m.platform.Desktop().Settle();
    EXPECT_EQ(peer.Surface().Pixel(5, 5) & 0xFFFFFFu, GameSkinArt::kButtonRgb[1]) << "the pressed picture";
    std::string tip;
    // The desktop lists the tool tips of all windows, so the button's own is found by its parent.
    for (const auto& record : m.platform.Desktop().ToolTips()) {
      if (record.parent == &close) tip = record.tools.at(0).text;
    }
    EXPECT_EQ(tip, Utf8ToGbk("关闭"));

    CxSkinButton& service = *game.TitleBar().Buttons()[1];
    EXPECT_EQ(service.GetDlgCtrlID(), GameTitleBar::kTitleButtonIdBase + 12);
    EXPECT_EQ(service.GetWindowText(), Utf8ToGbk("客服"));
    // A semicolon in the configured url becomes an ampersand in the link.
    EXPECT_EQ(service.LinkUrl(), "http://127.0.0.1:1/s?a=1&b=2");
    EXPECT_EQ(game.TitleBar().Buttons()[2]->LinkUrl(), "http://127.0.0.1:1/forum");
    // Releasing the button completes the click and brings up the close question, so the answer has
    // to be queued first. Cancel keeps the window open until the body ends.
    m.platform.QueueMessageBoxAnswer(kIdCancel);
    m.platform.Desktop().MouseUp(m.Centre(close));
  });
}

// A negative x counts from the right edge; restored, from the inner edge of the right side.
TEST(GameWindow, AButtonAtMinus28SitsFromTheRightEdgeInBothStates) {
  GameMachine m(GameEntries(GameCg("", DefaultButtons())));
  m.Run([&](CGameDialog& game) {
    CxSkinButton& close = *ButtonWithId(game, kClose);
    EXPECT_EQ(close.GetWindowRect().left, 1920 - 28);
    game.RestoreWindow();
    // 1000 - 28 - 3 = 969: the right side piece, 3 wide, is taken off as well.
    EXPECT_EQ(close.GetWindowRect().left, 1000 - 28 - kRight);
    game.MaximizeWindow();
    EXPECT_EQ(close.GetWindowRect().left, 1920 - 28);
  });
}

TEST(GameWindow, AnEntryWithoutAPictureGetsNoButtonAndTheOthersKeepTheirPlaces) {
  // Picture 0 and picture 10 both lie outside the nine that picCount declares, so entries two and
  // three get no button.
  GameMachine m(GameEntries(GameCg("gameButtonCount=4\n",
                                   "[gamebutton1]\nx=-28\ny=3\ntype=5\nimage=9\n"
                                   "[gamebutton2]\nx=-56\ny=3\ntype=6\nimage=0\n"
                                   "[gamebutton3]\nx=-84\ny=3\ntype=7\nimage=10\n"
                                   "[gamebutton4]\nx=-112\ny=4\ntype=10\nimage=9\n")));
  m.Run([&](CGameDialog& game) {
    ASSERT_EQ(game.TitleBar().Buttons().size(), 2u);
    EXPECT_EQ(game.TitleBar().Buttons()[0]->GetWindowRect(), (Rect{1920 - 28, 3, 1920 - 8, 21}));
    EXPECT_EQ(game.TitleBar().Buttons()[1]->GetWindowRect(), (Rect{1920 - 112, 4, 1920 - 92, 22}));
    // The number is the entry's zero-based place in the configuration, not its index among the
    // buttons made: the fourth entry keeps 3 although its button is the second.
    EXPECT_EQ(game.TitleBar().Buttons()[1]->entryNumber, 3);
  });
}

// An edge piece that names no rectangle is empty; the window works without it.
TEST(GameWindow, AnEdgeImageOutsideThePicturesGivesAnEmptyPiece) {
  // These lines come after GameCg's own edgeImage lines and replace them, one number below the
  // valid range and one above it.
  GameMachine m(GameEntries(GameCg("edgeImage5=0\nedgeImage3=10\n")));
  m.Run([&](CGameDialog& game) {
    EXPECT_EQ(game.Frame().Sizes()[kEdgeRight], (Size{0, 0}));
    EXPECT_EQ(game.Frame().Sizes()[kEdgeTopRight], (Size{0, 0}));
    game.RestoreWindow();
    // With the right piece empty the page reaches x = 1000, while the left piece still takes 4 and
    // the bottom one 5.
    EXPECT_EQ(game.Browser()->GetWindowRect(), (Rect{4, kBand, 1000, 700 - 5}));
  });
}

TEST(GameWindow, ClosingAsksAndOnlyOkEndsTheWindow) {
  GameMachine m(GameEntries(GameCg("", DefaultButtons())));
  const int result = m.Run([&](CGameDialog& game) {
    // The close button, the desktop's close request, and Enter or Escape, which never close.
    m.platform.QueueMessageBoxAnswer(kIdCancel);
    m.ClickOn(*ButtonWithId(game, kClose));
    // Each answer serves one question, so it is queued again before the next request to close.
    m.platform.QueueMessageBoxAnswer(kIdCancel);
    m.platform.Desktop().RequestClose(game);
    // No answer is queued for these two keys; the count of three boxes below shows that they ask
    // nothing.
    m.platform.Desktop().KeyDown(kVkEscape);
    m.platform.Desktop().KeyDown(kVkReturn);
    EXPECT_FALSE(game.ModalEnded());
    m.platform.SetTickCount(5000);  // not a double click with the first press
    m.platform.QueueMessageBoxAnswer(kIdOk);
    m.ClickOn(*ButtonWithId(game, kClose));
    EXPECT_TRUE(game.ModalEnded());
  });
  // The window ended itself with OK, so RunModal did not end it with kIdCancel.
  EXPECT_EQ(result, kIdOk);
  // Two questions cancelled and one accepted.
  ASSERT_EQ(m.platform.MessageBoxes().size(), 3u);
  for (const auto& box : m.platform.MessageBoxes()) {
    EXPECT_EQ(box.text, Utf8ToGbk("确定要退出游戏吗？"));
    EXPECT_EQ(box.caption, "game.client");
    EXPECT_EQ(box.flags, 0x3101u);
  }
  EXPECT_TRUE(m.platform.Failures().empty());
}

}  // namespace
}  // namespace mc
