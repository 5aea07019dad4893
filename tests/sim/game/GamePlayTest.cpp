// Playing in the game window: the page's own full screen, the boss key's silence, a page whose
// process ended, the function keys from the chat window, and game addresses of any length.
#include <gtest/gtest.h>

#include "backends/sim/SimBrowserPeer.h"
#include "chat/GameChatDialog.h"
#include "platform/Codepage.h"
#include "sim/chat/ChatTestSupport.h"
#include "sim/game/GameTestSupport.h"

namespace mc {
namespace {

using test::DefaultButtons;
using test::GameCg;
using test::GameEntries;
using test::GameMachine;

constexpr unsigned kF9 = kVkF1 + 8;
constexpr unsigned kF11 = kVkF1 + 10;

// The boss key on F9, full screen on F11.
test::Entries PlaySkin() {
  return GameEntries(GameCg("menuCount=1\nnotityTitle=game\n",
                            DefaultButtons() + "[gamebutton5]\nx=-112\ny=3\ntype=8\nimage=9\nshortCut=9\n"
                                               "[menu1]\ntitle=full\ntype=3\nshortCut=11\n"));
}

SimBrowserPeer& PageOf(GameMachine& m, const CGameDialog& game) { return *m.platform.BrowserPeerOf(*game.Browser()); }

bool Press(GameMachine& m, Window& target, unsigned key) {
  Message msg;
  msg.kind = MessageKind::kKeyDown;
  msg.key = key;
  msg.window = &target;
  msg.targetId = target.GetDlgCtrlID();
  return m.platform.Desktop().SendInput(target, msg);
}

// The page's element goes over the whole screen as the full-screen key would put the window, and
// the window comes back to the state it left when the page ends it.
TEST(GamePageFullScreen, ThePagesRequestIsTheWindowsFullScreenUntilThePageLeavesIt) {
  for (const bool restored : {false, true}) {
    GameMachine m(PlaySkin());
    m.Run([&](CGameDialog& game) {
      if (restored) game.RestoreWindow();
      const Rect before = game.GetWindowRect();
      SimBrowserPeer& page = PageOf(m, game);
      EXPECT_TRUE(page.FirePageFullScreen(true));
      EXPECT_TRUE(game.Frame().IsFullScreen());
      EXPECT_TRUE(game.Frame().IsFullScreenForPage());
      EXPECT_EQ(game.Browser()->GetWindowRect(), (Rect{0, 0, 1920, 1080}));
      EXPECT_TRUE(page.FirePageFullScreen(false));
      EXPECT_FALSE(game.Frame().IsFullScreen());
      EXPECT_EQ(game.Frame().IsMaximised(), !restored);
      EXPECT_EQ(game.GetWindowRect(), before);
      EXPECT_EQ(page.PageFullScreenExits(), 0);
    });
  }
}

// The full-screen key while the page shows full screen ends both; a window in full screen by the
// key before the page asked stays in it when the page leaves.
TEST(GamePageFullScreen, TheKeyEndsThePagesFullScreenAndThePageDoesNotEndTheKeys) {
  GameMachine m(PlaySkin());
  m.Run([&](CGameDialog& game) {
    SimBrowserPeer& page = PageOf(m, game);
    page.FirePageFullScreen(true);
    EXPECT_TRUE(Press(m, *game.Browser(), kF11));
    EXPECT_FALSE(game.Frame().IsFullScreen());
    EXPECT_EQ(page.PageFullScreenExits(), 1);
    EXPECT_FALSE(game.Browser()->PageIsFullScreen());

    Press(m, *game.Browser(), kF11);
    ASSERT_TRUE(game.Frame().IsFullScreen());
    EXPECT_TRUE(page.FirePageFullScreen(true));
    EXPECT_FALSE(game.Frame().IsFullScreenForPage());
    page.FirePageFullScreen(false);
    EXPECT_TRUE(game.Frame().IsFullScreen());
  });
}

// Pages of windows that have no full screen of their own stay in their place.
TEST(GamePageFullScreen, TheChatPageIsSentBack) {
  GameMachine m(PlaySkin());
  m.Run([&](CGameDialog& game) {
    CGameChatDialog& chat = test::OpenChat(m, game);
    SimBrowserPeer& page = test::LoadChatPage(m, chat);
    EXPECT_FALSE(page.FirePageFullScreen(true));
    EXPECT_EQ(page.PageFullScreenExits(), 1);
    EXPECT_FALSE(game.Frame().IsFullScreen());
  });
}

// The boss key silences the page while it hides the window, and takes the visible chat window
// with it; the icon brings both back.
TEST(GameBossKeySound, HiddenTheGameIsSilentAndShownItIsHeard) {
  GameMachine m(PlaySkin());
  m.Run([&](CGameDialog& game) {
    CGameChatDialog& chat = test::OpenChat(m, game);
    test::PressChatButton(game);
    ASSERT_TRUE(chat.IsWindowVisible());
    Press(m, *game.Browser(), kF9);
    ASSERT_FALSE(game.IsWindowVisible());
    EXPECT_TRUE(PageOf(m, game).Muted());
    EXPECT_FALSE(chat.IsWindowVisible());
    EXPECT_TRUE(m.chat.chatVisible) << "the chat is still open, only hidden with the game";
    m.platform.Tray().Mouse(game, GameCommands::kTrayIconId, MessageKind::kLButtonUp);
    EXPECT_TRUE(game.IsWindowVisible());
    EXPECT_FALSE(PageOf(m, game).Muted());
    EXPECT_TRUE(chat.IsWindowVisible());
  });
}

// Keys pressed while the player types in the chat window reach the game window's function keys;
// other keys stay the chat page's.
TEST(GameChatKeys, TheGamesFunctionKeysWorkInTheChatWindow) {
  GameMachine m(PlaySkin());
  m.Run([&](CGameDialog& game) {
    CGameChatDialog& chat = test::OpenChat(m, game);
    test::LoadChatPage(m, chat);
    test::PressChatButton(game);
    EXPECT_FALSE(Press(m, *chat.Browser(), 'A'));
    EXPECT_TRUE(Press(m, *chat.Browser(), kF11));
    EXPECT_TRUE(game.Frame().IsFullScreen());
    Press(m, *chat.Browser(), kF11);
    EXPECT_TRUE(Press(m, *chat.Browser(), kF9));
    EXPECT_FALSE(game.IsWindowVisible());
    EXPECT_FALSE(chat.IsWindowVisible());
  });
}

// The page's process ends: the browser shows the program's page that says so in its place, and
// a refresh loads the game page again; the window and the login state stay.
TEST(GamePageEnded, AnErrorPageStandsInAndARefreshLoadsTheGameAgain) {
  GameMachine m(PlaySkin());
  m.account.user_name = "Player_7";
  m.Run([&](CGameDialog& game) {
    SimBrowserPeer& page = PageOf(m, game);
    const std::u16string url = u"http://127.0.0.1:1/game?server=1";
    page.FireNavigation(url);
    page.FirePageFullScreen(true);
    const size_t navigations = page.Navigations().size();
    page.FirePageEnded();
    EXPECT_FALSE(game.Frame().IsFullScreen()) << "the page's full screen ended with it";
    EXPECT_EQ(page.ErrorPageAddress(), url);
    EXPECT_NE(page.ErrorPage().find("页面已停止运行"), std::string::npos);
    EXPECT_EQ(game.Browser()->ErrorPageAddress(), url);
    game.RefreshPage();
    ASSERT_EQ(page.Navigations().size(), navigations + 1);
    EXPECT_EQ(page.Navigations().back(), url);
    EXPECT_EQ(page.RefreshCount(), 0);
    page.FireNavigation(url);
    EXPECT_TRUE(game.Browser()->ErrorPageAddress().empty());
    game.RefreshPage();
    EXPECT_EQ(page.RefreshCount(), 1) << "a page of the site's own is reloaded";
    EXPECT_EQ(m.account.user_name, "Player_7");
  });
}

// A page that cannot be loaded (the operator is down) gives way to the program's page that says
// so; the page is tried again by itself, waiting twice as long after each failure in a row, until
// it comes. A click, or a refresh, tries at once.
TEST(GamePageLoadFailed, AnErrorPageStandsInAndThePageIsTriedAgainUntilItComes) {
  GameMachine m(PlaySkin());
  m.Run([&](CGameDialog& game) {
    SimBrowserPeer& page = PageOf(m, game);
    CWebBrowserEx& browser = *game.Browser();
    const std::u16string url = u"http://127.0.0.1:1/game?server=1";
    const size_t tries = page.Navigations().size();
    page.FireLoadFailed(url);
    EXPECT_NE(page.ErrorPage().find("无法连接到服务器"), std::string::npos);
    EXPECT_EQ(browser.ErrorPageAddress(), url);
    size_t expected = tries;
    for (const unsigned wait : {1000u, 2000u, 4000u, 8000u}) {
      m.platform.Desktop().AdvanceTime(wait - 1);
      EXPECT_EQ(page.Navigations().size(), expected) << "not before " << wait << " ms";
      m.platform.Desktop().AdvanceTime(1);
      ASSERT_EQ(page.Navigations().size(), ++expected) << "after " << wait << " ms";
      EXPECT_EQ(page.Navigations().back(), url);
      page.FireLoadFailed(url);  // that try failed too
    }
    page.FireNavigation(url);
    EXPECT_TRUE(browser.ErrorPageAddress().empty());
    const size_t loaded = page.Navigations().size();
    m.platform.Desktop().AdvanceTime(60000);
    EXPECT_EQ(page.Navigations().size(), loaded) << "a page that came is not loaded again";

    // A new failure starts with the shortest wait again.
    page.FireLoadFailed(url);
    m.platform.Desktop().AdvanceTime(1000);
    EXPECT_EQ(page.Navigations().size(), loaded + 1);
  });
}

// A login token at the end of a long game address reaches the page.
TEST(GameAddress, TheGamePageIsLoadedWholeHoweverLong) {
  GameMachine m(PlaySkin());
  m.gameUrl = "http://127.0.0.1:1/game?server=1&token=" + std::string(600, 'x') + "END";
  m.Run([&](CGameDialog& game) {
    EXPECT_EQ(game.GameUrl(), m.gameUrl);
    const auto& navigations = PageOf(m, game).Navigations();
    ASSERT_FALSE(navigations.empty());
    EXPECT_EQ(navigations.back(), Utf8ToUtf16(m.gameUrl));
  });
}

}  // namespace
}  // namespace mc
