// The chat window itself: how the game window opens it after a login, its frame and title,
// dragging without resizing, its close button, and the initialisation's failures.
#include <gtest/gtest.h>

#include "backends/sim/SimWindowPeer.h"
#include "chat/GameChatCallback.h"
#include "sim/chat/ChatTestSupport.h"
#include "state/ChatState.h"

namespace mc {
namespace {

using test::GameCg;
using test::GameEntries;
using test::GameMachine;
using test::GameSkinArt;
using test::OpenChat;

constexpr Rect kChatRect{500, 400, 940, 813};  // 440 x 413 at (500, 400)

std::vector<CGameChatDialog*> LiveChatWindows(const SimPlatform& platform) {
  std::vector<CGameChatDialog*> found;
  for (Window* window : platform.LiveWindows()) {
    if (auto* chat = dynamic_cast<CGameChatDialog*>(window)) found.push_back(chat);
  }
  return found;
}

TEST(ChatWindow, ALoginOpensItHiddenAtItsPlaceWithThePageInsideTheFrame) {
  GameMachine m(GameEntries(GameCg()));
  m.Run([&](CGameDialog& game) {
    m.chat.chatVisible = true;
    CGameChatDialog& chat = OpenChat(m, game);
    EXPECT_FALSE(chat.IsWindowVisible());
    EXPECT_FALSE(m.chat.chatVisible);
    EXPECT_EQ(chat.GetWindowRect(), kChatRect);
    EXPECT_EQ(chat.GetParent(), nullptr) << "no owner: it does not follow the game window";
    EXPECT_EQ(chat.GetStyle() & (kStyleCaption | kStyleThickFrame), 0u);
    EXPECT_NE(chat.GetExStyle() & kExStyleAppWindow, 0u) << "a taskbar button of its own";
    EXPECT_EQ(chat.GetExStyle() & kExStyleToolWindow, 0u);

    // Inside the frame: left w4 = 4, band h2 = 30, right w5 = 3, bottom h7 = 5.
    CWebBrowserEx& browser = *chat.Browser();
    EXPECT_EQ(browser.GetDlgCtrlID(), CGameChatDialog::kBrowserId);
    EXPECT_EQ(browser.GetWindowRect(), (Rect{4, 30, 440 - 3, 413 - 5}));
    const SimBrowserPeer& page = *m.platform.BrowserPeerOf(browser);
    EXPECT_EQ(page.Navigations(), (std::vector<std::u16string>{u"about:blank", u"http://127.0.0.1:1/chat?user=demo"}));
    EXPECT_TRUE(page.Silent());
    EXPECT_EQ(chat.ScriptObject().MethodNames(), (std::vector<std::u16string>{u"getGsName", u"getNewMsg"}));

    CxSkinButton& close = *chat.CloseButton();
    EXPECT_EQ(close.GetDlgCtrlID(), CGameChatDialog::kCloseButtonId);
    EXPECT_EQ(close.GetWindowRect(), (Rect{410, 2, 435, 27}));
    EXPECT_TRUE(close.IsWindowVisible());
    std::string tip;
    for (const auto& record : m.platform.Desktop().ToolTips()) {
      if (record.parent == &close) tip = record.tools.at(0).text;
    }
    EXPECT_EQ(tip, Utf8ToGbk("关闭"));
  });
  EXPECT_TRUE(m.platform.Failures().empty());
}

// A repeated login loads its page in the window and view the first one made (each view made
// costs the engine memory for good): the window, shown and moved by the player, is back hidden
// at its place. An address of any length is loaded whole. The window ends with the game window.
TEST(ChatWindow, ARepeatedLoginReusesTheWindowHiddenAtItsPlaceAndLongAddressesLoadWhole) {
  GameMachine m(GameEntries(GameCg()));
  {
    CGameDialog game(m.platform, GameContext{m.config, m.account, m.chat});
    CGameChatDialog& first = OpenChat(m, game);
    const SimBrowserPeer* view = m.platform.BrowserPeerOf(*first.Browser());
    first.ShowWindow(ShowState::kShow);
    m.chat.chatVisible = true;
    first.MoveWindow(kChatRect.Offset(-300, -200), true);

    const std::string longUrl = "http://127.0.0.1:1/chat?user=demo&pad=" + std::string(400, 'x');
    CGameChatDialog& second = OpenChat(m, game, longUrl);
    EXPECT_EQ(&second, &first);
    EXPECT_EQ(LiveChatWindows(m.platform), std::vector<CGameChatDialog*>{&first});
    EXPECT_EQ(m.platform.BrowserPeerOf(*second.Browser()), view) << "no new view";
    EXPECT_EQ(view->Navigations().back(), Utf8ToUtf16(longUrl));
    EXPECT_EQ(second.PageUrl(), longUrl);
    EXPECT_FALSE(second.IsWindowVisible());
    EXPECT_FALSE(m.chat.chatVisible);
    EXPECT_EQ(second.GetWindowRect(), kChatRect);
  }
  EXPECT_TRUE(LiveChatWindows(m.platform).empty());
  EXPECT_EQ(m.chat.chatWindow, nullptr);
}

// The pieces as the last paint drew them: which piece (by its colour) went where.
std::vector<std::pair<uint32_t, Rect>> PaintedPieces(const SimWindowPeer& peer) {
  std::vector<std::pair<uint32_t, Rect>> pieces;
  for (const DrawOp& op : peer.LastPaint()) {
    if (op.kind != DrawOp::Kind::kBitmap || op.bitmap == nullptr || op.bitmap->Empty()) continue;
    pieces.emplace_back(op.bitmap->Pixel(0, 0) & 0xFFFFFFu, op.dest);
  }
  return pieces;
}

std::vector<TextRun> PaintedTexts(const SimWindowPeer& peer) {
  std::vector<TextRun> texts;
  for (const DrawOp& op : peer.LastPaint()) {
    if (op.kind == DrawOp::Kind::kText) texts.push_back(op.text);
  }
  return texts;
}

// The eight pieces frame the whole window (w1 12 and w3 20 differ), then the title: before the
// page names an agent it reads "正在和您通话" alone.
TEST(ChatWindow, TheFrameAndTheTitleArePainted) {
  GameMachine m(GameEntries(GameCg()));
  m.Run([&](CGameDialog& game) {
    CGameChatDialog& chat = OpenChat(m, game);
    test::PressChatButton(game);
    m.platform.Desktop().Settle();
    const SimWindowPeer& peer = *m.platform.PeerOf(chat);
    const uint32_t* rgb = GameSkinArt::kPieceRgb;
    const int W = 440, H = 413;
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
    EXPECT_EQ(peer.Surface().Pixel(12, 20) & 0xFFFFFFu, rgb[1]) << "the band starts at w1";
    EXPECT_EQ(peer.Surface().Pixel(W - 21, 20) & 0xFFFFFFu, rgb[1]) << "and ends at W - w3";
    EXPECT_EQ(peer.Surface().Pixel(W - 20, 20) & 0xFFFFFFu, rgb[2]);

    const std::vector<TextRun> texts = PaintedTexts(peer);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].textGbk, Utf8ToGbk("正在和您通话"));
    EXPECT_EQ(texts[0].rect.TopLeft(), (Point{5, 5}));
    EXPECT_EQ(texts[0].colour, Colour::FromColorRef(10540278));
    EXPECT_EQ(texts[0].backgroundMode, BackgroundMode::kTransparent);
    EXPECT_EQ(texts[0].font.weight, 700);
  });
}

// The frame shows the resize cursors but a press on it neither resizes nor moves the window;
// the client area, the title band included, drags it.
TEST(ChatWindow, ItMovesByItsClientAreaAndDoesNotResize) {
  GameMachine m(GameEntries(GameCg()));
  m.Run([&](CGameDialog& game) {
    CGameChatDialog& chat = OpenChat(m, game);
    test::PressChatButton(game);
    SimDesktop& desktop = m.platform.Desktop();
    SimWindowPeer& peer = *m.platform.PeerOf(chat);
    const struct {
      Point screen;
      CursorShape cursor;
    } frame[] = {
        {{505, 405}, CursorShape::kSizeNWSE},  // top-left corner zone: 12 x 30
        {{501, 600}, CursorShape::kSizeWE},    // left side
        {{939, 600}, CursorShape::kSizeWE},    // right side
        {{700, 812}, CursorShape::kSizeNS},    // bottom bar
        {{503, 810}, CursorShape::kSizeNESW},  // bottom-left corner
        {{935, 810}, CursorShape::kSizeNWSE},  // bottom-right corner
    };
    for (const auto& c : frame) {
      desktop.MouseMove(c.screen);
      EXPECT_EQ(peer.Cursor(), c.cursor) << c.screen.x << "," << c.screen.y;
      desktop.MouseDown(c.screen);
      desktop.MouseMove(Point{c.screen.x - 40, c.screen.y - 40});
      desktop.MouseUp(Point{c.screen.x - 40, c.screen.y - 40});
      EXPECT_EQ(chat.GetWindowRect(), kChatRect) << c.screen.x << "," << c.screen.y;
    }
    EXPECT_TRUE(peer.ResizeDrags().empty());
    EXPECT_EQ(peer.MoveDragCount(), 0);

    desktop.MouseMove(Point{700, 410});  // the title band
    EXPECT_EQ(peer.Cursor(), CursorShape::kArrow);
    desktop.MouseDown(Point{700, 410});
    desktop.MouseMove(Point{750, 440});
    desktop.MouseMove(Point{760, 440});
    desktop.MouseUp(Point{760, 440});
    EXPECT_EQ(chat.GetWindowRect(), kChatRect.Offset(60, 30));
    desktop.MouseMove(Point{900, 500});  // without the button it stays
    EXPECT_EQ(chat.GetWindowRect(), kChatRect.Offset(60, 30));
  });
}

// Closing only hides the window and tells the chat button it is hidden: its own button, Escape
// and the desktop's close request alike. Enter does nothing.
TEST(ChatWindow, ClosingHidesItAndClearsTheVisibleFlag) {
  GameMachine m(GameEntries(GameCg()));
  m.Run([&](CGameDialog& game) {
    CGameChatDialog& chat = OpenChat(m, game);
    SimDesktop& desktop = m.platform.Desktop();
    const std::function<void()> closes[] = {
        [&] { m.ClickOn(*chat.CloseButton()); },
        [&] { desktop.SendInput(chat, Message{.kind = MessageKind::kKeyDown, .key = kVkEscape, .window = &chat}); },
        [&] { desktop.RequestClose(chat); },
    };
    for (const auto& close : closes) {
      test::PressChatButton(game);
      ASSERT_TRUE(chat.IsWindowVisible());
      desktop.SendInput(chat, Message{.kind = MessageKind::kKeyDown, .key = kVkReturn, .window = &chat});
      EXPECT_TRUE(chat.IsWindowVisible());
      close();
      EXPECT_FALSE(chat.IsWindowVisible());
      EXPECT_FALSE(m.chat.chatVisible);
      EXPECT_EQ(m.chat.chatWindow, &chat) << "closing keeps the window";
    }
  });
}

// A step that fails leaves the window without the later parts, and says nothing of its own.
TEST(ChatWindow, InitialisationStopsAtTheFirstStepThatFails) {
  const struct {
    const char* missing;
    bool closeButton, frame, browser;
  } cases[] = {
      {"config/7_n.png", false, false, false},
      {"config/style.png", true, false, false},
  };
  for (const auto& c : cases) {
    GameMachine m(test::Without(GameEntries(GameCg()), c.missing));
    m.Run([&](CGameDialog& game) {
      CGameChatDialog& chat = OpenChat(m, game);
      EXPECT_EQ(chat.GetWindowRect(), kChatRect) << c.missing;
      EXPECT_EQ(chat.CloseButton() != nullptr, c.closeButton) << c.missing;
      EXPECT_EQ(chat.Pieces().sizes[kEdgeTop].cy > 0, c.frame) << c.missing;
      EXPECT_EQ(chat.Browser() != nullptr && chat.Browser()->IsCreated(), c.browser) << c.missing;
      test::PressChatButton(game);
      EXPECT_TRUE(chat.IsWindowVisible()) << "it still shows: " << c.missing;
    });
  }
}

}  // namespace
}  // namespace mc
