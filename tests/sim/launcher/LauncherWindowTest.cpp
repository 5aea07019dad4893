/*
 * Runs the launcher on a simulated desktop and checks what its artwork window and companion window
 * do with links, page navigations, keys, closing, minimising and update reports. Each test builds
 * a Machine from a skin, lets the start routine choose the launcher, queues scripted actions and
 * then calls RunLauncher, whose modal loop plays them. The actions must therefore be queued
 * beforehand, and one of them has to end the launcher. The windows are reachable only inside the
 * actions; afterwards a test has the returned decision and the platform's records to look at.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "backends/sim/SimWindowPeer.h"
#include "platform/Codepage.h"
#include "platform/MessageBox.h"
#include "sim/launcher/LauncherTestSupport.h"
#include "unit/update/support/LocalServer.h"
#include "update/Version.h"

namespace mc {
namespace {

using test::DefaultCg;
using test::LauncherEntries;
using test::Machine;

// Runs the launcher of `m` with `during` as the user's part; a launcher still open afterwards is
// closed with the close button and OK.
StartDecision RunLauncher(Machine& m, std::function<void()> during) {
  // The scripted actions run in the order they are queued, so the closing one below sees the state
  // the user's part left behind.
  m.platform.Script(std::move(during));
  m.platform.Script([&m] {
    // A launcher that has already ended must not be closed again: the hand-over cases count on no
    // question having been asked. CloseWithOk also needs a close button, so tests whose skin ends
    // up without one script their own way out.
    if (m.app->LauncherWindow() != nullptr) m.CloseWithOk();
  });
  const StartDecision decision = m.app->RunLauncher();
  // The text after << is evaluated only when the expectation fails, so front() is never called on
  // an empty list.
  EXPECT_TRUE(m.platform.Failures().empty()) << m.platform.Failures().front();
  return decision;
}

// Pending painting is finished before the surface is read; without Settle the pixel could still be
// that of the previous state. The point is in client coordinates and the result is 0xAARRGGBB.
uint32_t ShownPixel(Machine& m, const Window& window, Point client) {
  m.platform.Desktop().Settle();
  return m.platform.PeerOf(window)->Surface().Pixel(client.x, client.y);
}

// Opaque pure green, expected where the companion has neither a placeholder nor a control to draw.
constexpr uint32_t kKeyPixel = 0xFF00FF00;

TEST(LauncherWindow, LinksBecomeButtonsSizedToTheirPicturesAndBrowsersNumberedFrom150) {
  // Links 2 and 4 are of no launcher type; link 3 is a second page before the login page.
  const std::string cg =
      test::LauncherCg("linkCount=8\ntitle=苍穹之城\n",
                       {{1, "type=1\nurl=http://127.0.0.1:1/home;tab=2\nx=10\ny=150\nwidth=500\nheight=500\n"},
                        {2, "type=9\nx=1\ny=1\n"},
                        {3, "type=4\nurl=http://127.0.0.1:1/side\nx=0\ny=0\nwidth=30\nheight=20\n"},
                        {5, "type=4\nurl=http://127.0.0.1:1/login\nx=60\ny=40\nwidth=200\nheight=100\n"},
                        {6, "type=2\nx=270\ny=8\n"},
                        {7, "type=3\nx=295\ny=8\n"},
                        {8, "type=1\nx=100\ny=170\n"}});
  // Link 8 gets pictures of a size and colour used by no other button, so its rectangle and pixel
  // show that it took its own pictures and not those of link 1, which has the same type.
  Machine m(test::With(test::With(LauncherEntries(cg), "config/8_n.png", test::SolidPng(8, 6, 0x808080)),
                       "config/8_d.png", test::SolidPng(8, 6, 0x404040)));
  ASSERT_TRUE(m.StartUpToTheLauncher());
  RunLauncher(m, [&] {
    CLauncherStandardDlg& companion = m.Companion();
    struct Expected {
      int id;
      Rect rect;
      uint8_t type;
      std::string url;
      uint32_t normal;
    };
    // The id is 200 plus the link type, so both address buttons are 201. The size comes from the
    // picture: link 1 asks for 500 x 500 at (10, 150), but its 60 x 20 picture makes it end at
    // (70, 170). A semicolon in the address becomes an ampersand, and a link without an address
    // gets _blank.
    const std::vector<Expected> expected = {
        {201, Rect{10, 150, 70, 170}, 1, "http://127.0.0.1:1/home&tab=2", 0xFFC00000},
        {202, Rect{270, 8, 290, 26}, 2, "_blank", 0xFF00C000},
        {203, Rect{295, 8, 317, 26}, 3, "_blank", 0xFF0000C0},
        {201, Rect{100, 170, 108, 176}, 1, "_blank", 0xFF808080},
    };
    // The loop indexes both lists, so the sizes must agree first. A failed ASSERT leaves only this
    // lambda; the helper's second action still closes the launcher.
    ASSERT_EQ(companion.Buttons().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      const CxSkinButton& button = *companion.Buttons()[i];
      EXPECT_EQ(button.GetDlgCtrlID(), expected[i].id) << i;
      EXPECT_EQ(button.GetWindowRect(), expected[i].rect) << i;
      EXPECT_EQ(button.linkType, expected[i].type) << i;
      EXPECT_EQ(button.LinkUrl(), expected[i].url) << i;
      EXPECT_TRUE(button.IsWindowVisible()) << i;
      // (3, 3) lies inside even the smallest picture, the 8 x 6 one of link 8.
      EXPECT_EQ(ShownPixel(m, button, Point{3, 3}), expected[i].normal) << i;
    }

    ASSERT_EQ(companion.Browsers().size(), 2u);
    EXPECT_EQ(companion.Browsers()[0]->GetDlgCtrlID(), 150);
    EXPECT_EQ(companion.Browsers()[0]->GetWindowRect(), (Rect{0, 0, 30, 20}));
    // A browser visits about:blank before its link's address, so both show up in the record, in
    // this order.
    EXPECT_EQ(m.PageOf(0).Navigations(), (std::vector<std::u16string>{u"about:blank", u"http://127.0.0.1:1/side"}));
    EXPECT_EQ(companion.Browsers()[1]->GetDlgCtrlID(), 151);
    EXPECT_EQ(m.PageOf(1).Navigations(), (std::vector<std::u16string>{u"about:blank", u"http://127.0.0.1:1/login"}));
    EXPECT_EQ(companion.PageArea(), (Rect{60, 40, 260, 140})) << "the last page link's rectangle";
    EXPECT_EQ(GbkToUtf8(companion.GetWindowText()), "苍穹之城");
    EXPECT_EQ(GbkToUtf8(m.Launcher().GetWindowText()), "苍穹之城");

    // Held down, the address button shows its pressed picture and has its address opened.
    const Window& first = *companion.Buttons()[0];
    // Press and release are sent separately so that the pressed picture can be read in between; a
    // whole click would already have put the normal one back.
    m.platform.Desktop().MouseDown(first.ClientToScreen(Point{5, 5}));
    EXPECT_EQ(ShownPixel(m, first, Point{3, 3}), 0xFF600000u);
    m.platform.Desktop().MouseUp(first.ClientToScreen(Point{5, 5}));
    EXPECT_EQ(m.platform.Desktop().ShellOpens(), std::vector<std::string>{"http://127.0.0.1:1/home&tab=2"});
    EXPECT_FALSE(m.Launcher().ModalEnded()) << "command 201 is not the launcher's business";
  });
}

// A missing picture stops the building of further links; what was made stays.
TEST(LauncherWindow, AMissingButtonPictureStopsTheLinksAfterIt) {
  // Links are built in the order 1, 5, 6, 7. Without 6_n.png only button 1 exists when building
  // stops; without 6_d.png button 6 has already been made and stays, which gives 2. The page of
  // link 5 comes before either stop, so there is one browser in both cases.
  const std::vector<std::pair<std::string, size_t>> cases = {{"config/6_n.png", 1}, {"config/6_d.png", 2}};
  for (const auto& [missing, buttons] : cases) {
    Machine m(test::Without(LauncherEntries(DefaultCg()), missing));
    ASSERT_TRUE(m.StartUpToTheLauncher());
    m.platform.Script([&] {
      EXPECT_EQ(m.Companion().Buttons().size(), buttons) << missing;
      EXPECT_EQ(m.Companion().Browsers().size(), 1u) << missing;
      ASSERT_EQ(m.platform.MessageBoxes().size(), 1u) << missing;
      EXPECT_EQ(GbkToUtf8(m.platform.MessageBoxes()[0].text), "读取图片失败");
      // Link 7, the close button, comes after the stop and was never built, so the test asks the
      // window system to close the launcher and does not use the RunLauncher helper.
      m.platform.Desktop().RequestClose(m.Launcher());
    });
    EXPECT_EQ(m.app->RunLauncher().window, FirstWindow::kNone);
    EXPECT_TRUE(m.platform.Failures().empty()) << missing;
  }
}

TEST(LauncherWindow, ThePageAreaShowsThePlaceholderUntilTheLoginPageFirstCompletes) {
  Machine m(LauncherEntries(DefaultCg()));
  ASSERT_TRUE(m.StartUpToTheLauncher());
  RunLauncher(m, [&] {
    CLauncherStandardDlg& companion = m.Companion();
    CWebBrowserEx& page = *companion.Browsers().at(0);
    EXPECT_EQ(companion.PlaceholderColour(), test::kLoginCentre);
    EXPECT_FALSE(page.IsWindowVisible());
    EXPECT_EQ(ShownPixel(m, companion, Point{60, 40}), test::kLoginCentre.ToArgb());
    // (60, 40) and (259, 139) are the first and last pixels of the 200 x 100 login area. Its right
    // and bottom edges, 260 and 140, no longer belong to it, and (59, 40) is one pixel too far
    // left.
    EXPECT_EQ(ShownPixel(m, companion, Point{259, 139}), test::kLoginCentre.ToArgb());
    EXPECT_EQ(ShownPixel(m, companion, Point{59, 40}), kKeyPixel) << "key colour beside it";

    // Any first completion counts, even that of about:blank: it shows the page and ends the
    // placeholder.
    m.PageOf(0).FireNavigation(u"about:blank");
    EXPECT_TRUE(companion.PageLoaded());
    EXPECT_TRUE(page.IsWindowVisible());
    companion.Invalidate();
    EXPECT_EQ(ShownPixel(m, companion, Point{60, 40}), kKeyPixel) << "the page shows there now";

    // Later completions (the page moving on inside the launcher) change nothing.
    page.ShowWindow(ShowState::kHide);
    // The page was hidden by hand just before, so a completion that showed it again would be
    // noticed. The completion is still counted, which brings LoadCount to 2.
    m.PageOf(0).FireNavigation(u"http://127.0.0.1:1/login");
    EXPECT_EQ(companion.LoadCount(), 2);
    EXPECT_FALSE(page.IsWindowVisible());
    EXPECT_FALSE(m.Launcher().ModalEnded());
  });
}

TEST(LauncherWindow, NavigationsCarryingTheMarkerHandOverTheGameAddress) {
  struct Case {
    const char* what;
    std::string marker;                     // gameheader, UTF-8
    std::vector<std::u16string> addresses;  // navigations of the login page, in order
    bool asFrame;                           // only the before-navigate event, as a frame has
    std::string game;                       // the game URL handed over (UTF-8); empty: none
  };
  // The prefix has 9 characters, so 291 letters follow and the address behind the marker is
  // exactly 300 long.
  const std::string longPath(300 - std::string("http://h/").size(), 'p');
  // A marker at the very start is cut off once and the rest is handed over, so mc-game:mc-game:x
  // gives mc-game:x. A marker further in leaves the address whole. An empty marker is found in
  // every address, so even about:blank is handed over, unchanged.
  const std::vector<Case> cases = {
      {"no marker", "mc-game:", {u"http://h/login?x=1", u"http://h/news"}, false, ""},
      {"at the start",
       "mc-game:",
       {u"http://h/login", u"mc-game:http://h/game?server=1&gkey=a"},
       false,
       "http://h/game?server=1&gkey=a"},
      {"in the middle", "mc-game:", {u"http://h/go?to=mc-game:x"}, false, "http://h/go?to=mc-game:x"},
      {"twice, from the start", "mc-game:", {u"mc-game:mc-game:x"}, false, "mc-game:x"},
      {"in a frame", "mc-game:", {u"http://h/login", u"mc-game:http://h/framed"}, true, "http://h/framed"},
      {"empty marker", "", {u"about:blank"}, true, "about:blank"},
      {"GBK marker", "进入游戏", {u"进入游戏http://h/游戏?a=1"}, false, "http://h/游戏?a=1"},
      {"long, handed over whole",
       "mc-game:",
       {u"mc-game:http://h/" + Utf8ToUtf16(longPath)},
       false,
       "http://h/" + longPath},
  };
  for (const Case& c : cases) {
    // DefaultCg already sets gameheader, and the case's line follows it in the same section. The
    // cases with an empty and a Chinese marker work only because the later line counts.
    Machine m(LauncherEntries(DefaultCg("gameheader=" + c.marker + "\n")));
    ASSERT_TRUE(m.StartUpToTheLauncher()) << c.what;
    const StartDecision decision = RunLauncher(m, [&] {
      for (const std::u16string& address : c.addresses) {
        // The frame cases never get a completion event, so the hand-over has to happen in the
        // before-navigate event alone.
        const bool went = c.asFrame ? m.PageOf(0).FireBeforeNavigate(address) : m.PageOf(0).FireNavigation(address);
        EXPECT_TRUE(went) << c.what << ": the navigation itself is never cancelled";
      }
    });
    // Without a game address the launcher is still open after the navigations, and the helper
    // closes it. That gives kNone here and the single message box counted below.
    EXPECT_EQ(decision.window, c.game.empty() ? FirstWindow::kNone : FirstWindow::kGame) << c.what;
    // The decision carries the address in GBK, whatever encoding the browser reported it in.
    EXPECT_EQ(GbkToUtf8(decision.gameUrl), c.game) << c.what;
    // Either way both windows are gone; only the close button's question differs.
    EXPECT_EQ(m.platform.MessageBoxes().size(), c.game.empty() ? 1u : 0u) << c.what;
    EXPECT_EQ(m.app->LauncherWindow(), nullptr);
    EXPECT_TRUE(m.platform.LiveWindows().empty()) << c.what;
  }
}

TEST(LauncherWindow, OnlyTheLoginPageIsWatched) {
  Machine m(LauncherEntries(test::LauncherCg("linkCount=2\ngameheader=mc-game:\n",
                                             {{1, "type=4\nurl=http://h/login\nwidth=10\nheight=10\n"},
                                              {2, "type=4\nurl=http://h/side\nwidth=10\nheight=10\n"}})));
  ASSERT_TRUE(m.StartUpToTheLauncher());
  m.platform.Script([&] {
    const CLauncherStandardDlg& companion = m.Companion();
    // Index 1 is browser 151. The marked address would end the launcher if it came from the login
    // page, so one navigation tests both the marker and the completion.
    m.PageOf(1).FireNavigation(u"mc-game:http://h/game");
    EXPECT_FALSE(m.Launcher().ModalEnded());
    EXPECT_FALSE(companion.PageLoaded()) << "browser 151's completion is not the login page's";
    EXPECT_FALSE(companion.Browsers()[1]->IsWindowVisible());
    // No close button in this skin: the window system's close is the way out.
    m.platform.Desktop().RequestClose(m.Launcher());
  });
  EXPECT_EQ(m.app->RunLauncher().window, FirstWindow::kNone);
  EXPECT_TRUE(m.platform.Failures().empty());
}

TEST(LauncherWindow, EnterAndEscapeNeverCloseItAndShortcutKeysAreDropped) {
  Machine m(LauncherEntries(DefaultCg()));
  ASSERT_TRUE(m.StartUpToTheLauncher());
  RunLauncher(m, [&] {
    struct Key {
      unsigned key;
      unsigned flags;
      MessageKind kind;
      bool dropped;
    };
    // A key going down is dropped if it is a function key, or a letter with Shift or Control held.
    // Enter and Escape pass even with those modifiers, the release of F5 (kVkF1 + 4) passes, and a
    // held left mouse button does not count as a modifier.
    const std::vector<Key> keys = {
        {kVkReturn, 0, MessageKind::kKeyDown, false},
        {kVkEscape, 0, MessageKind::kKeyDown, false},
        {kVkReturn, kMkShift, MessageKind::kKeyDown, false},
        {kVkEscape, kMkControl, MessageKind::kKeyDown, false},
        {kVkF1, 0, MessageKind::kKeyDown, true},
        {kVkF12, 0, MessageKind::kKeyDown, true},
        {kVkF1 + 4, 0, MessageKind::kKeyUp, false},
        {'A', 0, MessageKind::kKeyDown, false},
        {kVkSpace, 0, MessageKind::kKeyDown, false},
        {'A', kMkShift, MessageKind::kKeyDown, true},
        {'N', kMkControl, MessageKind::kKeyDown, true},
        {'7', kMkLButton, MessageKind::kKeyDown, false},
    };
    // The page, the companion and the artwork: each key goes through the filters of the window
    // it is for and of every window above it, until one claims it or hands it to its control.
    CWebBrowserEx& page = *m.Companion().Browsers().at(0);
    // Twelve keys for three windows give 36 messages. Each is sent straight to its target, so the
    // focus plays no part here.
    for (Window* target : std::vector<Window*>{&page, &m.Companion(), &m.Launcher()}) {
      for (const Key& k : keys) {
        Message msg;
        msg.kind = k.kind;
        msg.key = k.key;
        msg.flags = k.flags;
        msg.targetId = target->GetDlgCtrlID();
        msg.window = target;
        // The page takes every key itself: the companion's dialog processing hands it over, so
        // the artwork's filter never sees what the user types into the login form.
        const bool dropped = target == &page ? false : k.dropped;
        EXPECT_EQ(m.platform.Desktop().SendInput(*target, msg), dropped)
            << "key " << k.key << " flags " << k.flags << " for window " << target->GetDlgCtrlID();
      }
    }
    // Typed as the user would, to the window with the focus.
    for (Window* focus : std::vector<Window*>{&m.Companion(), &m.Launcher()}) {
      // KeyDown goes to whichever window has the focus, unlike SendInput above, so the focus has
      // to be set before the keys are typed.
      m.platform.SetFocus(focus);
      m.platform.Desktop().KeyDown(kVkReturn);
      m.platform.Desktop().KeyDown(kVkEscape);
    }
    // Enter and Escape end an ordinary dialog by default, so these checks come after both keys
    // have been through both windows.
    EXPECT_FALSE(m.Launcher().ModalEnded());
    EXPECT_TRUE(m.Companion().IsWindowVisible());
    EXPECT_TRUE(m.platform.MessageBoxes().empty());
  });
}

TEST(LauncherWindow, TheCloseButtonAsksAndOnlyOkEndsTheApplication) {
  Machine m(LauncherEntries(DefaultCg()));
  ASSERT_TRUE(m.StartUpToTheLauncher());
  // Two actions are queued, and the second can run only if the modal loop goes on after Cancel.
  m.platform.Script([&] {
    m.platform.QueueMessageBoxAnswer(kIdCancel);
    // Buttons() leaves out the page link, so links 1, 6 and 7 are at 0, 1 and 2, and index 2 is
    // the close button.
    m.ClickOn(*m.Companion().Buttons().at(2));
    ASSERT_EQ(m.platform.MessageBoxes().size(), 1u);
    const auto& box = m.platform.MessageBoxes()[0];
    EXPECT_EQ(box.owner, &m.Companion());
    EXPECT_EQ(GbkToUtf8(box.text), "确定要退出游戏吗？");
    EXPECT_EQ(box.caption, "game.client") << "the program file name: it has no extension here";
    EXPECT_EQ(box.flags, 0x3101u) << "OK and Cancel, Cancel the default, system modal";
    EXPECT_FALSE(m.Launcher().ModalEnded()) << "Cancel leaves the launcher running";
    EXPECT_TRUE(m.Companion().IsWindowVisible());
  });
  m.platform.Script([&] {
    m.platform.QueueMessageBoxAnswer(kIdOk);
    m.ClickOn(*m.Companion().Buttons().at(2));
  });
  EXPECT_EQ(m.app->RunLauncher().window, FirstWindow::kNone);
  // One question for each click: the first was cancelled, the second answered with OK.
  EXPECT_EQ(m.platform.MessageBoxes().size(), 2u);
  EXPECT_TRUE(m.app->GameUrl().empty());
  EXPECT_TRUE(m.platform.LiveWindows().empty());
  EXPECT_TRUE(m.platform.Failures().empty());
}

TEST(LauncherWindow, TheMinimiseButtonMinimisesBothWindows) {
  Machine m(LauncherEntries(DefaultCg()));
  ASSERT_TRUE(m.StartUpToTheLauncher());
  RunLauncher(m, [&] {
    // Index 1 is link 6, the minimise button. It belongs to the companion, yet the artwork window
    // has to follow.
    m.ClickOn(*m.Companion().Buttons().at(1));
    EXPECT_TRUE(m.Companion().IsIconic());
    EXPECT_TRUE(m.Launcher().IsIconic());
    // The show history proves that each window was itself told to minimise as its last show
    // command.
    EXPECT_EQ(m.platform.PeerOf(m.Launcher())->ShowHistory().back(), ShowState::kMinimize);
    EXPECT_EQ(m.platform.PeerOf(m.Companion())->ShowHistory().back(), ShowState::kMinimize);
    EXPECT_FALSE(m.Launcher().ModalEnded());
    m.platform.Desktop().RequestClose(m.Launcher());  // from the taskbar: the buttons are out of reach
  });
}

// The check starts while the companion initialises and reports to it; whatever it reports
// leaves the launcher as it was.
TEST(LauncherWindow, TheUpdateCheckReportsToTheCompanionWithoutEffect) {
  // The server is declared outside the loop, so it outlives both machines and its request count
  // covers both cases.
  test::LocalServer server;
  server.Routes().Get("/update/version.txt", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("1.34\r\n", "text/plain");
  });
  server.Start();
  // The first case is served the same version as the skin's, 1.34 with a line end after it, and so
  // counts as current. The second names no server and fails without sending a request.
  const std::vector<std::pair<std::string, unsigned>> cases = {
      {"server=127.0.0.1\nport=" + std::to_string(server.Port()) + "\nversion=1.34\nversionUrl=/update/version.txt\n",
       kUpdateCurrent},
      {"server=\n", kUpdateVersionDownloadFailed},
  };
  for (const auto& [settings, outcome] : cases) {
    Machine m(LauncherEntries(DefaultCg(settings)));
    ASSERT_TRUE(m.StartUpToTheLauncher());
    uint64_t companion = 0;
    m.platform.Script([&] {
      // The handle is kept in a variable outside the action because the companion no longer exists
      // when the posted message is compared with it.
      companion = m.Companion().GetSafeHandle();
      ASSERT_NE(m.app->Updates().Checker(), nullptr);
      EXPECT_EQ(m.app->Updates().Checker()->targetWindow, companion);
      EXPECT_EQ(m.app->Updates().Checker()->userAgent, "game.client");
      // This action holds on until the outcome has been posted. Delivery is left to the modal
      // loop, so the effects can be checked only in the next action.
      ASSERT_TRUE(m.platform.WaitForPosted(1, 20000));
    });
    m.platform.Script([&] {
      // The modal loop has delivered the outcome by now.
      EXPECT_FALSE(m.Launcher().ModalEnded());
      EXPECT_TRUE(m.Companion().IsWindowVisible());
      EXPECT_TRUE(m.platform.MessageBoxes().empty());
      EXPECT_TRUE(m.platform.ExitCalls().empty());
      m.platform.Desktop().RequestClose(m.Launcher());
    });
    EXPECT_EQ(m.app->RunLauncher().window, FirstWindow::kNone);
    const auto posted = m.platform.Posted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].target, companion);
    EXPECT_EQ(posted[0].message, outcome);
    EXPECT_TRUE(m.platform.Failures().empty());
  }
  // One request for both cases together: the one without a server never reached the network.
  EXPECT_EQ(server.Requests().size(), 1u);
}

// A newer version that cannot be put in place is the one outcome the player hears of: a box
// over the launcher says which version exists, that nothing changed, and how to get it. The
// same message from another checker than the launcher's is no outcome of its check.
TEST(LauncherWindow, ANewerVersionThatCannotBeInstalledIsToldToThePlayer) {
  // With an empty server the check ends by itself, so the test can post the reinstall outcome in
  // the checker's name. The version line supplies the 1.34 that the message text must show.
  Machine m(LauncherEntries(DefaultCg("server=\nversion=1.34\n")));
  ASSERT_TRUE(m.StartUpToTheLauncher());
  // Set by the first action and read by the second, so it is declared outside both.
  const UpdateChecker* checker = nullptr;
  m.platform.Script([&] {
    ASSERT_TRUE(m.platform.WaitForPosted(1, 20000));  // the check's own outcome: no server
    checker = m.app->Updates().Checker();
    const uint64_t companion = m.Companion().GetSafeHandle();
    const uint64_t offered = PackVersion({1, 35});
    // The id tells the checkers apart. This message carries a foreign one and goes first; if it
    // were not ignored, the next action would find two boxes and not one.
    m.platform.PostMessage(companion, kUpdateNeedsReinstall, checker->id + 1, offered);
    m.platform.PostMessage(companion, kUpdateNeedsReinstall, checker->id, offered);
  });
  m.platform.Script([&] {
    ASSERT_EQ(m.platform.MessageBoxes().size(), 1u);
    const auto& box = m.platform.MessageBoxes()[0];
    // The artwork window owns this box, while the question of the close button belongs to the
    // companion.
    EXPECT_EQ(box.owner, &m.Launcher());
    EXPECT_EQ(GbkToUtf8(box.caption), "苍穹之城");
    EXPECT_EQ(box.flags, kMbOk | kMbIconInformation);
    const std::string text = GbkToUtf8(box.text);
    // 1.35 comes from the packed value in the message and 1.34 from the skin, so finding both
    // shows that neither is mixed up with the other.
    EXPECT_NE(text.find("发现新版本 1.35（当前版本 1.34）"), std::string::npos) << text;
    EXPECT_NE(text.find("本程序安装在 " + checker->programDirectory + "，"), std::string::npos) << text;
    EXPECT_NE(text.find("安装包"), std::string::npos) << text;
    EXPECT_FALSE(m.Launcher().ModalEnded());
    m.platform.Desktop().RequestClose(m.Launcher());
  });
  EXPECT_EQ(m.app->RunLauncher().window, FirstWindow::kNone);
  // Being told of the version does not end the program; the launcher ran on until the test closed
  // it.
  EXPECT_TRUE(m.platform.ExitCalls().empty());
  EXPECT_TRUE(m.platform.Failures().empty());
}

}  // namespace
}  // namespace mc
