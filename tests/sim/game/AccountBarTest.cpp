// The account bar: what it shows of the account state, the server change and the logout.
#include <gtest/gtest.h>

#include <chrono>

#include "backends/sim/SimBrowserPeer.h"
#include "backends/sim/SimComboBoxPeer.h"
#include "backends/sim/SimWindowPeer.h"
#include "platform/Codepage.h"
#include "res/Texts.h"
#include "sim/game/GameTestSupport.h"
#include "sim/game/PageCallSupport.h"
#include "toolkit/ComboBox.h"
#include "toolkit/Edit.h"

namespace mc {
namespace {

using test::AccountService;
using test::DeliverPostedUntil;
using test::GameCg;
using test::GameEntries;
using test::GameMachine;

// UTF-8, as the service sends names.
const std::string kNorth = "北方一区";
const std::string kSouth = "南方二区";

// Child rectangles are relative to the parent's client area: the bar is 320 by 60, and the logout
// button's 250 to 300 is measured inside it, not in the game window.
TEST(AccountBar, IsMadeHiddenAtItsPlaceWithItsControls) {
  GameMachine m(GameEntries(GameCg()));
  m.Run([&](CGameDialog& game) {
    LoginDlg& bar = *game.AccountBar();
    EXPECT_FALSE(bar.IsWindowVisible());
    EXPECT_EQ(bar.GetParent(), &game);
    EXPECT_EQ(bar.GetWindowRect(), (Rect{70, 30, 390, 90})) << "the size of login_bg.png";
    ASSERT_NE(bar.ServerField(), nullptr);
    EXPECT_TRUE(bar.ServerField()->IsReadOnly());
    ASSERT_NE(bar.ServerList(), nullptr);
    // The dropped height has to exceed the closed control's height, or the opened list would have
    // no room for rows.
    EXPECT_GT(bar.ServerList()->DroppedHeight(), bar.ServerList()->GetWindowRect().Height());
    EXPECT_EQ(bar.LogoutButton()->GetWindowRect(), (Rect{250, 10, 300, 40}));
    EXPECT_EQ(bar.ChangeServerButton()->GetWindowRect(), (Rect{240, 34, 280, 54}));
  });
}

// The server field's text is light on the bar's own background, which shows through.
TEST(AccountBar, TheServerFieldShowsTheServerInLightTextOverTheBackground) {
  GameMachine m(GameEntries(GameCg()));
  // The name is set before the window is made and the test calls no refresh itself, so making the
  // window or opening the bar has to bring it to the field.
  m.account.serverName = kNorth;
  m.Run([&](CGameDialog& game) {
    // The bar starts hidden, and a hidden field has nothing painted to inspect, so it is opened
    // and the desktop settled first.
    m.ClickOn(*game.TitleBar().AccountBarToggle());
    m.platform.Desktop().Settle();
    Edit& field = *game.AccountBar()->ServerField();
    // The account state holds UTF-8 while the controls hold GBK, so expected control texts go
    // through Utf8ToGbk.
    EXPECT_EQ(field.GetWindowText(), Utf8ToGbk(kNorth));
    const SimWindowPeer& peer = *m.platform.PeerOf(field);
    // Without this check the loop below would pass on a field that had painted nothing.
    ASSERT_FALSE(peer.LastPaint().empty());
    for (const DrawOp& op : peer.LastPaint()) {
      EXPECT_EQ(op.kind, DrawOp::Kind::kText) << "no background of its own";
      EXPECT_EQ(op.text.colour, (Colour{240, 240, 255}));
      EXPECT_EQ(op.text.backgroundMode, BackgroundMode::kTransparent);
    }
  });
}

// The list shows every server in list order; the last entry named like the current server is
// chosen. Names that are not UTF-8 show empty.
TEST(AccountBar, RefreshShowsTheServersAndChoosesTheCurrentOne) {
  // `chosen` is a zero-based row, with -1 for no selection. In "later duplicate wins" the current
  // name stands at rows 0 and 2, so 2 is expected.
  struct Case {
    const char* what;
    std::string current;
    std::vector<ServerEntry> servers;
    std::vector<std::string> shown;  // UTF-8
    int chosen;
  } cases[] = {
      {"second matches",
       kSouth,
       {{kNorth, "http://n"}, {kSouth, "http://s"}, {"西部", "http://w"}},
       {kNorth, kSouth, "西部"},
       1},
      {"later duplicate wins",
       kNorth,
       {{kNorth, "http://a"}, {kSouth, "http://s"}, {kNorth, "http://b"}},
       {kNorth, kSouth, kNorth},
       2},
      {"no match", "东部", {{kNorth, "http://n"}}, {kNorth}, -1},
      {"empty list", kNorth, {}, {}, -1},
      {"not UTF-8", "\xff\xfe", {{"\xff\xfe", "http://x"}}, {""}, 0},
  };
  for (const Case& c : cases) {
    GameMachine m(GameEntries(GameCg()));
    m.Run([&](CGameDialog& game) {
      // The state is changed after the window exists, so the controls follow it through the
      // explicit refresh below and not through the window's creation.
      m.account.serverName = c.current;
      m.account.serverList = c.servers;
      LoginDlg& bar = *game.AccountBar();
      bar.RefreshAccountBar();
      std::vector<std::string> shown;
      const SimComboBoxPeer& list = *m.platform.ComboBoxPeerOf(*bar.ServerList());
      // The rows are turned back from GBK so that they compare with the UTF-8 names in the table.
      for (const std::string& gbk : list.Shown()) shown.push_back(GbkToUtf8(gbk));
      EXPECT_EQ(shown, c.shown) << c.what;
      // The selection is checked both in the toolkit's control and in the simulated peer, since a
      // change that updates just one would leave the user seeing a different row from the one the
      // program acts on.
      EXPECT_EQ(bar.ServerList()->GetCurSel(), c.chosen) << c.what;
      EXPECT_EQ(list.ShownSelection(), c.chosen) << c.what;
      // `what` is a char pointer, so the std::string makes this a comparison of contents, not of
      // addresses. The name that is not UTF-8 leaves the field empty, although its row is still
      // chosen.
      EXPECT_EQ(bar.ServerField()->GetWindowText(), c.what == std::string("not UTF-8") ? "" : Utf8ToGbk(c.current))
          << c.what;
    });
  }
}

TEST(AccountBar, ChangingServerLoadsTheChosenServerAndMakesItCurrent) {
  GameMachine m(GameEntries(GameCg()));
  m.account.serverName = kSouth;
  // The current server is row 1, so choosing row 2 below is a real change. The third address
  // carries Chinese characters unescaped, and they must reach the browser as UTF-16 without being
  // percent-encoded.
  m.account.serverList = {{kNorth, "http://127.0.0.1:1/game?server=1"},
                          {kSouth, "http://127.0.0.1:1/game?server=2"},
                          {"西部", "http://127.0.0.1:1/game?server=3&name=西部"}};
  m.Run([&](CGameDialog& game) {
    LoginDlg& bar = *game.AccountBar();
    bar.RefreshAccountBar();
    m.ClickOn(*game.TitleBar().AccountBarToggle());
    const SimBrowserPeer& page = *m.platform.BrowserPeerOf(*game.Browser());
    // The page may have navigated already while the window opened, so the test compares counts
    // instead of expecting none.
    const size_t before = page.Navigations().size();
    m.platform.ComboBoxPeerOf(*bar.ServerList())->Choose(2);
    EXPECT_EQ(page.Navigations().size(), before) << "choosing alone changes nothing";
    m.ClickOn(*bar.ChangeServerButton());
    EXPECT_EQ(page.Navigations().back(), u"http://127.0.0.1:1/game?server=3&name=西部");
    // The account state takes the UTF-8 name of the server entry, not the GBK text shown in the
    // row.
    EXPECT_EQ(m.account.serverName, "西部");
    EXPECT_EQ(bar.ServerField()->GetWindowText(), Utf8ToGbk(kSouth)) << "shown at the next refresh";
  });
}

TEST(AccountBar, ChangingServerDoesNothingWithoutAUsableChoice) {
  // A change needs a chosen row whose entry has both a name and an address; each case takes away
  // one of these.
  struct Case {
    const char* what;
    std::vector<ServerEntry> servers;
    int choose;  // -1: none
  } cases[] = {
      {"empty list", {}, -1},
      {"nothing chosen", {{kNorth, "http://n"}}, -1},
      {"entry without an address", {{kNorth, ""}}, 0},
      {"entry without a name", {{"", "http://n"}}, 0},
  };
  for (const Case& c : cases) {
    GameMachine m(GameEntries(GameCg()));
    // This name is in none of the lists, so the refresh selects nothing by itself and a `choose`
    // of -1 really leaves no choice.
    m.account.serverName = "东部";
    m.account.serverList = c.servers;
    m.Run([&](CGameDialog& game) {
      LoginDlg& bar = *game.AccountBar();
      bar.RefreshAccountBar();
      m.ClickOn(*game.TitleBar().AccountBarToggle());
      if (c.choose >= 0) m.platform.ComboBoxPeerOf(*bar.ServerList())->Choose(c.choose);
      // Counted after the row is chosen, so the difference is the button's effect alone.
      const size_t before = m.platform.BrowserPeerOf(*game.Browser())->Navigations().size();
      m.ClickOn(*bar.ChangeServerButton());
      EXPECT_EQ(m.platform.BrowserPeerOf(*game.Browser())->Navigations().size(), before) << c.what;
      EXPECT_EQ(m.account.serverName, "东部") << c.what;
    });
  }
}

// The logout reaches the operator, then a new instance of the program starts and the game
// window ends; with no logout address, or none that answers, the restart happens all the same.
TEST(AccountBar, LogoutTellsTheOperatorThenRestartsTheProgram) {
  // One service serves all three rounds and its list of requests keeps growing, which is why each
  // round notes the count in `seen` before it clicks.
  AccountService service;
  service.Answer("logout", "{}");
  for (const std::string& logoutUrl :
       {service.Url() + "?type=logout&u=1", std::string(), std::string("http://127.0.0.1:1/logout")}) {
    GameMachine m(GameEntries(GameCg()));
    m.account.logout_url = logoutUrl;
    const size_t seen = service.Targets().size();
    const int result = m.Run([&](CGameDialog& game) {
      m.ClickOn(*game.TitleBar().AccountBarToggle());
      m.ClickOn(*game.AccountBar()->LogoutButton());
      // The restart waits for the logout request to finish, and its outcome arrives as a posted
      // message, so messages are delivered until the modal loop has been told to end.
      EXPECT_TRUE(DeliverPostedUntil(m, [&] { return game.ModalEnded(); })) << logoutUrl;
    });
    EXPECT_EQ(result, kIdOk);
    // rfind with position 0 tests for a prefix: only the round whose address begins with the
    // service's own adds a request. The other two must leave the count as it was.
    EXPECT_EQ(service.Targets().size(), seen + (logoutUrl.rfind(service.Url(), 0) == 0 ? 1 : 0)) << logoutUrl;
    // An assertion rather than an expectation, because the lines below index the first process.
    ASSERT_EQ(m.platform.StartedProcesses().size(), 1u) << logoutUrl;
    EXPECT_EQ(m.platform.StartedProcesses()[0].program, m.dir / "app/game.client");
    EXPECT_TRUE(m.platform.StartedProcesses()[0].args.empty());
    EXPECT_FALSE(m.platform.StartedProcesses()[0].hiddenIdle);
    EXPECT_TRUE(m.platform.MessageBoxes().empty()) << "no question: the window just ends";
  }
  // The first round alone reaches the service, so the front entry is its request, with the query
  // passed on unchanged.
  EXPECT_EQ(service.Targets().front(), "/api?type=logout&u=1");
}

// While the operator takes its time over the logout, the window goes on answering and a second
// click asks nothing more; the restart comes with the answer. Closed meanwhile, the window ends
// at once and starts nothing.
TEST(AccountBar, TheWindowGoesOnWhileTheOperatorHearsOfTheLogout) {
  for (const bool closedFirst : {false, true}) {
    AccountService service;
    // The answer is held back before the click, so the logout stays pending until Release.
    service.Hold();
    GameMachine m(GameEntries(GameCg()));
    m.account.logout_url = service.Url() + "?type=logout";
    const auto start = std::chrono::steady_clock::now();
    m.Run([&](CGameDialog& game) {
      m.ClickOn(*game.TitleBar().AccountBarToggle());
      m.ClickOn(*game.AccountBar()->LogoutButton());
      // Waits until the request has arrived, so the second click falls while the first logout is
      // under way.
      ASSERT_TRUE(service.AwaitRequests(1));
      m.ClickOn(*game.AccountBar()->LogoutButton());
      // Delivers whatever the second click may have posted, so a restart that came too early would
      // show in the next check.
      m.platform.DeliverPosted();
      EXPECT_FALSE(game.ModalEnded());
      m.ClickOn(*game.TitleBar().AccountBarToggle());
      EXPECT_FALSE(game.AccountBar()->IsWindowVisible()) << "the window still answers its buttons";
      // The service is still holding its answer here and is not released in this round, so the
      // window must end without waiting for it.
      if (closedFirst) return game.EndAtOnce();
      service.Release();
      EXPECT_TRUE(DeliverPostedUntil(m, [&] { return game.ModalEnded(); }));
    });
    // The limit catches a run that blocks on the pending request; it applies to both rounds,
    // whether answered or closed early.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << closedFirst;
    EXPECT_EQ(service.Targets().size(), 1u) << "one logout for two clicks";
    EXPECT_EQ(m.platform.StartedProcesses().size(), closedFirst ? 0u : 1u);
  }
}

}  // namespace
}  // namespace mc
