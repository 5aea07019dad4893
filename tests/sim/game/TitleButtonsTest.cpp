// The title band's buttons that are not about the display state: the account-bar toggle, the
// chat button and its blinking, the kinds that act as the fixed buttons, and a second kind-6
// button.
#include <gtest/gtest.h>

#include "backends/sim/SimWindowPeer.h"
#include "sim/game/GameTestSupport.h"
#include "sim/ui/UiTestSupport.h"

namespace mc {
namespace {

using test::ButtonWithId;
using test::DefaultButtons;
using test::GameCg;
using test::GameEntries;
using test::GameMachine;

// A title button's id is the base plus its kind, so two buttons of one kind share an id. Looking
// one up by id therefore needs an index as well, as the kind-6 test does.
constexpr int kMaximise = GameTitleBar::kTitleButtonIdBase + GameTitleBar::kKindMaximise;
constexpr int kRestore = GameTitleBar::kTitleButtonIdBase + GameTitleBar::kKindRestore;

TEST(GameTitleButtons, TheToggleAndAKind13ButtonShowAndHideTheAccountBar) {
  // The skin has this one button only, so Buttons().at(0) below is the kind-13 button.
  GameMachine m(GameEntries(GameCg("gameButtonCount=1\n", "[gamebutton1]\nx=-120\ny=3\ntype=13\nimage=9\n")));
  m.Run([&](CGameDialog& game) {
    LoginDlg& bar = *game.AccountBar();
    m.ClickOn(*game.TitleBar().AccountBarToggle());
    EXPECT_TRUE(bar.IsWindowVisible());
    // The topmost window at the bar's middle may be the bar or one of its child controls; either
    // shows that the page does not cover it.
    Window* under = m.platform.WindowFromPoint(m.Centre(bar));
    EXPECT_TRUE(under == &bar || (under != nullptr && under->GetParent() == &bar))
        << "above the page: " << (under ? under->GetDlgCtrlID() : -1);
    // The button hides what the toggle showed, and the toggle then shows it again: both act on one
    // state, so they can be mixed in any order.
    m.ClickOn(*game.TitleBar().Buttons().at(0));
    EXPECT_FALSE(bar.IsWindowVisible());
    m.ClickOn(*game.TitleBar().AccountBarToggle());
    EXPECT_TRUE(bar.IsWindowVisible());
    game.EnterFullScreen();
    EXPECT_TRUE(bar.IsWindowVisible()) << "full screen leaves the bar as it is";
  });
}

TEST(GameTitleButtons, TheChatButtonAppearsWithTheAgentsNameAndStaysHiddenWithoutOne) {
  GameMachine m(GameEntries(GameCg("", DefaultButtons())));
  m.Run([&](CGameDialog& game) {
    CxSkinButton& chat = *game.TitleBar().ChatButton();
    // The button is 100 x 20 and starts 400 pixels left of the right edge, from 1520 to 1620 on a
    // 1920 wide window.
    EXPECT_EQ(chat.GetWindowRect(), (Rect{1920 - 400, 3, 1920 - 300, 23}));
    // The round trip through full screen comes before there is a name, because leaving full screen
    // shows the band's controls again and must not bring up a chat button without one.
    game.EnterFullScreen();
    game.LeaveFullScreen();
    EXPECT_FALSE(chat.IsWindowVisible()) << "no agent name yet";
    game.ShowAgentName("Mei");
    EXPECT_TRUE(chat.IsWindowVisible());
    EXPECT_EQ(chat.GetWindowText(), "Mei");
    EXPECT_EQ(m.chat.agentName, "Mei");
    game.EnterFullScreen();
    EXPECT_FALSE(chat.IsWindowVisible());
    game.LeaveFullScreen();
    EXPECT_TRUE(chat.IsWindowVisible());
  });
}

// A waiting message makes the caption alternate between the name and nothing every 500 ms; a
// click stops it, leaves the name, and toggles the chat window. Only a blinking button keeps a
// timer running.
TEST(GameTitleButtons, TheChatButtonBlinksUntilClickedAndTogglesTheChatWindow) {
  GameMachine m(GameEntries(GameCg("gameButtonCount=1\n", "[gamebutton1]\nx=-120\ny=3\ntype=14\nimage=9\n")));
  m.Run([&](CGameDialog& game) {
    test::HostWindow chatWindow(m.platform);
    ASSERT_TRUE(chatWindow.CreateAt(Rect{100, 100, 400, 400}));
    m.chat.chatWindow = &chatWindow;
    CxSkinButton& chat = *game.TitleBar().ChatButton();
    SimDesktop& desktop = m.platform.Desktop();
    EXPECT_FALSE(desktop.HasTimer(game, GameTitleBar::kBlinkTimerId)) << "an idle window has no timer";

    game.ShowAgentName("Mei");
    game.StartBlinking();
    std::vector<std::pair<uint32_t, std::string>> captions;
    std::string shown = chat.GetWindowText();
    const uint32_t start = m.platform.TickCount();
    // 120 steps of 10 ms. Three changes 510 ms apart fit into 1200 ms only if the first comes
    // within 180 ms of the start.
    for (int ms = 0; ms < 1200; ms += 10) {
      desktop.AdvanceTime(10);
      if (chat.GetWindowText() != shown) {
        shown = chat.GetWindowText();
        captions.emplace_back(m.platform.TickCount() - start, shown);
      }
    }
    ASSERT_EQ(captions.size(), 3u);
    EXPECT_EQ(captions[0].second, "");
    // 510 is one 10 ms step past the 500 ms period, as the loop sees the caption after whole steps
    // only.
    EXPECT_EQ(captions[1], (std::pair<uint32_t, std::string>{captions[0].first + 510, "Mei"}));
    EXPECT_EQ(captions[2], (std::pair<uint32_t, std::string>{captions[1].first + 510, ""}));

    // The last recorded change left the caption empty, so the name read after this click was put
    // back by the click.
    m.ClickOn(chat);
    EXPECT_FALSE(game.TitleBar().IsBlinking());
    EXPECT_EQ(chat.GetWindowText(), "Mei");
    EXPECT_FALSE(desktop.HasTimer(game, GameTitleBar::kBlinkTimerId));
    EXPECT_TRUE(m.chat.chatVisible);
    EXPECT_TRUE(chatWindow.IsWindowVisible());
    EXPECT_EQ(m.platform.ZOrder().front(), &chatWindow);

    game.StartBlinking();  // a new message with the chat shown still blinks
    int waited = 0;
    // The second click has to come while the caption is empty, or finding the name afterwards
    // would prove nothing. The limit of 1100 ms is longer than a full cycle of 1020 ms and ends
    // the loop if no blinking takes place.
    while (chat.GetWindowText() != "" && waited < 1100) {
      desktop.AdvanceTime(10);
      waited += 10;
    }
    EXPECT_EQ(chat.GetWindowText(), "");
    m.ClickOn(*game.TitleBar().Buttons().at(0));  // kind 14: the chat button's command
    EXPECT_EQ(chat.GetWindowText(), "Mei");
    EXPECT_FALSE(m.chat.chatVisible);
    EXPECT_FALSE(chatWindow.IsWindowVisible());
    // chatWindow is a local of this lambda and m outlives it, so the pointer is cleared before the
    // window is destroyed.
    m.chat.chatWindow = nullptr;
  });
}

// Only the first kind-6 button is hidden while maximised: the second stays and maximises again.
TEST(GameTitleButtons, OfTwoMaximiseButtonsOnlyTheFirstTakesPartInThePair) {
  // Buttons 1 and 2, of kinds 6 and 10, share one place and take turns there. Button 3 is the
  // second of kind 6 and has a place of its own.
  GameMachine m(GameEntries(GameCg("gameButtonCount=3\n",
                                   "[gamebutton1]\nx=-56\ny=3\ntype=6\nimage=9\n"
                                   "[gamebutton2]\nx=-56\ny=3\ntype=10\nimage=9\n"
                                   "[gamebutton3]\nx=-150\ny=3\ntype=6\nimage=9\n")));
  m.Run([&](CGameDialog& game) {
    CxSkinButton& first = *ButtonWithId(game, kMaximise, 0);
    CxSkinButton& second = *ButtonWithId(game, kMaximise, 1);
    // The game starts maximised, so the first kind-6 button is already hidden before anything is
    // clicked.
    EXPECT_FALSE(first.IsWindowVisible());
    EXPECT_TRUE(second.IsWindowVisible());
    m.ClickOn(*ButtonWithId(game, kRestore));
    EXPECT_FALSE(game.Frame().IsMaximised());
    EXPECT_TRUE(first.IsWindowVisible());
    m.ClickOn(second);
    EXPECT_TRUE(game.Frame().IsMaximised());
    EXPECT_FALSE(first.IsWindowVisible());
    EXPECT_TRUE(second.IsWindowVisible());
  });
}

}  // namespace
}  // namespace mc
