// The game window's commands: the function keys the skin binds, the settings menu and its items,
// the boss key with its notification-area icon, and the cache cleaning with its question.
#include <gtest/gtest.h>

#include "backends/sim/SimBrowserPeer.h"
#include "game/FunctionKeys.h"
#include "platform/Codepage.h"
#include "platform/MessageBox.h"
#include "sim/game/GameTestSupport.h"
#include "skin/Configuration.h"

namespace mc {
namespace {

using test::ButtonWithId;
using test::DefaultButtons;
using test::Entries;
using test::GameCg;
using test::GameEntries;
using test::GameMachine;

constexpr int kBossKey = GameTitleBar::kTitleButtonIdBase + GameTitleBar::kKindBossKey;
constexpr int kSettings = GameTitleBar::kTitleButtonIdBase + GameTitleBar::kKindSettings;
constexpr unsigned kTrayId = GameCommands::kTrayIconId;
constexpr unsigned FKey(int n) { return kVkF1 + static_cast<unsigned>(n - 1); }

// The sample skin's commands: the boss key on F9 and the settings button after the default row,
// and the four menu entries, refresh on F5 and full screen on F11.
const std::string kCommandTexts =
    "notityTitle=苍穹之城（单击恢复窗口）\nnotifyCloseTitle=退出游戏\n"
    "clearFlashTitle=清理缓存\nclearFlashMsg=确定要清理缓存吗？\n";
const std::string kCommandButtons =
    "[gamebutton5]\nx=-112\ny=3\ntype=8\nimage=9\nshortCut=9\n"
    "[gamebutton6]\nx=-161\ny=3\ntype=11\nimage=9\n";
const std::string kMenus =
    "[menu1]\ntitle=刷新页面\ntype=1\nshortCut=5\n[menu2]\ntitle=清理缓存\ntype=2\n"
    "[menu3]\ntitle=全屏模式\ntype=3\nshortCut=11\n[menu4]\ntitle=当前版本：\ntype=4\n";

// The sample skin with more [global] keys (version 1.35 unless given) and more sections; every
// menu section given is counted.
Entries SampleSkin(const std::string& extraGlobal = "", const std::string& extraSections = "") {
  const std::string sections = DefaultButtons() + kCommandButtons + kMenus + extraSections;
  size_t menus = 0;
  for (size_t at = sections.find("[menu"); at != std::string::npos; at = sections.find("[menu", at + 1)) ++menus;
  std::string global = kCommandTexts + "menuCount=" + std::to_string(menus) + "\n" + extraGlobal;
  if (extraGlobal.find("version=") == std::string::npos) global += "version=1.35\n";
  return GameEntries(GameCg(global, sections));
}

// A key as the desktop delivers it to the page; true when the window kept it from the page.
bool PressOnPage(GameMachine& m, CGameDialog& game, unsigned key) {
  Message msg;
  msg.kind = MessageKind::kKeyDown;
  msg.key = key;
  msg.window = game.Browser();
  msg.targetId = CGameDialog::kBrowserId;
  return m.platform.Desktop().SendInput(*game.Browser(), msg);
}

int Refreshes(GameMachine& m, const CGameDialog& game) {
  return m.platform.BrowserPeerOf(*game.Browser())->RefreshCount();
}

// --- Binding ---------------------------------------------------------------------------------

GameButtonEntry Button(int kind, int key) {
  GameButtonEntry entry;
  entry.type = kind;
  entry.shortCut = key;
  return entry;
}

MenuEntry Menu(int type, int key) {
  MenuEntry entry;
  entry.type = type;
  entry.shortCut = key;
  return entry;
}

TEST(GameFunctionKeys, LaterPassesWinOverEarlierOnesWhateverTheEntryOrder) {
  struct Case {
    const char* what;
    std::vector<GameButtonEntry> buttons;
    std::vector<MenuEntry> menus;
    int key;
    GameAction expected;
  } cases[] = {
      {"the full-screen entry binds after the close button",
       {Button(5, 9)},
       {Menu(3, 9)},
       9,
       GameAction::kToggleFullScreen},
      {"settings binds after close, though its entry comes first",
       {Button(11, 3), Button(5, 3)},
       {},
       3,
       GameAction::kSettingsMenu},
      {"restore binds after maximise and minimise",
       {Button(10, 4), Button(6, 4), Button(7, 4)},
       {},
       4,
       GameAction::kRestore},
      {"refresh binds after cache cleaning", {}, {Menu(1, 7), Menu(2, 7)}, 7, GameAction::kRefresh},
      {"a menu entry binds after every button", {Button(8, 12)}, {Menu(2, 12)}, 12, GameAction::kCleanCache},
      {"the boss key", {Button(8, 10)}, {}, 10, GameAction::kHideToTray},
      {"links and the version entry bind nothing",
       {Button(1, 2), Button(12, 2)},
       {Menu(4, 2), Menu(9, 2)},
       2,
       GameAction::kNone},
  };
  for (const Case& c : cases) {
    Configuration config;
    config.gameButtons = c.buttons;
    config.menus = c.menus;
    const FunctionKeyTable table = BindFunctionKeyTable(config);
    EXPECT_EQ(table[static_cast<size_t>(c.key - 1)], c.expected) << c.what;
    for (int key = 1; key <= kFunctionKeyCount; ++key) {
      if (key != c.key) {
        EXPECT_EQ(table[static_cast<size_t>(key - 1)], GameAction::kNone) << c.what << ", F" << key;
      }
    }
  }
}

TEST(GameFunctionKeys, OnlyKeysOneToTwelveBind) {
  Configuration config;
  config.gameButtons = {Button(8, 0), Button(8, 13), Button(8, -1), Button(8, 1), Button(8, 12)};
  FunctionKeyTable expected;
  expected.fill(GameAction::kNone);
  expected[0] = expected[11] = GameAction::kHideToTray;
  EXPECT_EQ(BindFunctionKeyTable(config), expected);
}

// --- Keys ------------------------------------------------------------------------------------

// F9 hides behind the icon, F11 switches full screen on and off, and F5, bound to refresh, is
// the page's: F1 to F8 never run their slot.
TEST(GameFunctionKeys, TheSampleSkinsKeysRunTheirSlotsFromF9On) {
  GameMachine m(SampleSkin());
  m.Run([&](CGameDialog& game) {
    EXPECT_EQ(game.WindowCommands().FunctionKeys()[4], GameAction::kRefresh);
    EXPECT_FALSE(PressOnPage(m, game, FKey(5)));
    EXPECT_EQ(Refreshes(m, game), 0);

    EXPECT_TRUE(PressOnPage(m, game, FKey(11)));
    EXPECT_TRUE(game.Frame().IsFullScreen());
    EXPECT_TRUE(PressOnPage(m, game, FKey(11)));
    EXPECT_FALSE(game.Frame().IsFullScreen());
    EXPECT_TRUE(game.Frame().IsMaximised());

    EXPECT_TRUE(PressOnPage(m, game, FKey(12))) << "unbound, still kept from the page";
    EXPECT_TRUE(game.IsWindowVisible());
    EXPECT_TRUE(PressOnPage(m, game, FKey(9)));
    EXPECT_FALSE(game.IsWindowVisible());
    EXPECT_NE(m.platform.Tray().LiveIcon(game, kTrayId), nullptr);
  });
  EXPECT_TRUE(m.platform.Failures().empty());
}

// F10 comes as an ordinary key here, and a skin that binds it means it to work.
TEST(GameFunctionKeys, F10RunsItsSlot) {
  GameMachine m(SampleSkin("", "[menu5]\ntitle=刷新\ntype=1\nshortCut=10\n"));
  m.Run([&](CGameDialog& game) {
    EXPECT_TRUE(PressOnPage(m, game, FKey(10)));
    EXPECT_EQ(Refreshes(m, game), 1);
  });
}

// A boss-key entry whose picture names no rectangle gets no button, and its key works all the
// same; so do maximise and restore keys, which full screen leaves alone.
TEST(GameFunctionKeys, AnEntryWithoutAButtonStillBindsItsKey) {
  GameMachine m(GameEntries(GameCg(kCommandTexts + "menuCount=0\n",
                                   DefaultButtons() + "[gamebutton5]\nx=-112\ny=3\ntype=8\nimage=0\nshortCut=9\n"
                                                      "[gamebutton6]\nx=-140\ny=3\ntype=10\nimage=9\nshortCut=11\n")));
  m.Run([&](CGameDialog& game) {
    EXPECT_EQ(ButtonWithId(game, kBossKey), nullptr);
    game.EnterFullScreen();
    EXPECT_TRUE(PressOnPage(m, game, FKey(11)));
    EXPECT_TRUE(game.Frame().IsFullScreen()) << "restore waits until full screen is left";
    game.LeaveFullScreen();
    PressOnPage(m, game, FKey(11));
    EXPECT_FALSE(game.Frame().IsMaximised());
    PressOnPage(m, game, FKey(9));
    EXPECT_FALSE(game.IsWindowVisible());
  });
}

// --- The settings menu -------------------------------------------------------------------------

TEST(GameSettingsMenu, OpensBelowItsButtonWithTheEntriesInOrderAndTheVersionAfterItsTitle) {
  GameMachine m(SampleSkin("", "[menu5]\ntitle=其他\ntype=7\n"));
  m.Run([&](CGameDialog& game) {
    m.platform.Menus().QueueChoice(0);
    m.ClickOn(*ButtonWithId(game, kSettings));
    ASSERT_EQ(m.platform.Menus().Shown().size(), 1u);
    const SimMenus::ShownMenu& menu = m.platform.Menus().Shown()[0];
    // The button lies at (1920 - 161, 3), 18 high; the menu one pixel below it.
    EXPECT_EQ(menu.position, (Point{1759, 3 + 18 + 1}));
    EXPECT_EQ(menu.owner, &game);
    EXPECT_EQ(menu.items, (std::vector<MenuItem>{{2035, Utf8ToGbk("刷新页面")},
                                                 {2036, Utf8ToGbk("清理缓存")},
                                                 {2037, Utf8ToGbk("全屏模式")},
                                                 {2038, Utf8ToGbk("当前版本：1.35")},
                                                 {2041, Utf8ToGbk("其他")}}));
  });
  EXPECT_TRUE(m.platform.Failures().empty());
}

// A long version makes the item 63 bytes at most, cut between characters: the title's 10 bytes
// and 26 of the version's two-byte characters.
TEST(GameSettingsMenu, TheVersionItemIsCutBetweenCharacters) {
  std::string version;
  for (int i = 0; i < 30; ++i) version += "版";
  GameMachine m(SampleSkin("version=" + version + "\n"));
  m.Run([&](CGameDialog& game) {
    m.platform.Menus().QueueChoice(0);
    game.ShowSettingsMenu();
  });
  ASSERT_EQ(m.platform.Menus().Shown().size(), 1u);
  const std::string item = m.platform.Menus().Shown()[0].items.at(3).textGbk;
  EXPECT_EQ(item, Utf8ToGbk("当前版本：" + version.substr(0, 26 * 3)));
  EXPECT_EQ(item.size(), 62u);
}

TEST(GameSettingsMenu, WithoutItsButtonAKeyOpensTheMenuAtThePointer) {
  // The key comes from an entry without a picture; the sample's settings button still exists.
  GameMachine m(SampleSkin("", "[gamebutton7]\nx=-200\ny=3\ntype=11\nimage=99\nshortCut=12\n"));
  m.Run([&](CGameDialog& game) {
    m.platform.Desktop().MouseMove(Point{700, 400});
    m.platform.Menus().QueueChoice(0);
    PressOnPage(m, game, FKey(12));
  });
  ASSERT_EQ(m.platform.Menus().Shown().size(), 1u);
  EXPECT_EQ(m.platform.Menus().Shown()[0].position, (Point{1759, 22})) << "the first kind-11 button is the anchor";

  GameMachine bare(GameEntries(GameCg(
      kCommandTexts, DefaultButtons() + kMenus + "[gamebutton5]\nx=-200\ny=3\ntype=11\nimage=99\nshortCut=12\n")));
  bare.Run([&](CGameDialog& game) {
    bare.platform.Desktop().MouseMove(Point{700, 400});
    bare.platform.Menus().QueueChoice(0);
    PressOnPage(bare, game, FKey(12));
  });
  ASSERT_EQ(bare.platform.Menus().Shown().size(), 1u);
  EXPECT_EQ(bare.platform.Menus().Shown()[0].position, (Point{700, 400}));
  EXPECT_TRUE(bare.platform.Failures().empty());
}

TEST(GameSettingsMenu, RefreshAndFullScreenItemsRunTheirCommands) {
  GameMachine m(SampleSkin());
  m.Run([&](CGameDialog& game) {
    CxSkinButton& settings = *ButtonWithId(game, kSettings);
    m.platform.Menus().QueueChoice(2035);
    m.ClickOn(settings);
    EXPECT_EQ(Refreshes(m, game), 1);
    m.platform.Menus().QueueChoice(2037);
    m.platform.SetTickCount(5000);  // not a double click with the first press
    m.ClickOn(settings);
    EXPECT_TRUE(game.Frame().IsFullScreen());
    m.platform.Menus().QueueChoice(2037);
    game.ShowSettingsMenu();  // its button is hidden in full screen; F-keys reach it there
    EXPECT_FALSE(game.Frame().IsFullScreen());
    m.platform.Menus().QueueChoice(2038);  // the version: nothing
    game.ShowSettingsMenu();
    EXPECT_EQ(Refreshes(m, game), 1);
  });
  EXPECT_TRUE(m.platform.MessageBoxes().empty());
  EXPECT_TRUE(m.platform.Failures().empty());
}

// A refresh in full screen logs the page in again, which lays the window out and names the chat
// agent: the page stays over the whole screen and the chat button hidden until full screen ends.
TEST(GameSettingsMenu, FullScreenStaysWholeWhileThePageLaysTheWindowOut) {
  GameMachine m(SampleSkin());
  m.Run([&](CGameDialog& game) {
    PressOnPage(m, game, FKey(11));
    game.LayoutControls();
    game.ShowAgentName("Mei");
    EXPECT_EQ(game.Browser()->GetWindowRect(), (Rect{0, 0, 1920, 1080}));
    EXPECT_FALSE(game.TitleBar().ChatButton()->IsWindowVisible());
    PressOnPage(m, game, FKey(11));
    EXPECT_EQ(game.Browser()->GetWindowRect(), (Rect{0, 30, 1920, 1040}));
    EXPECT_TRUE(game.TitleBar().ChatButton()->IsWindowVisible());
  });
}

// --- Cache cleaning ----------------------------------------------------------------------------

TEST(GameCacheCleaning, AsksFirstAndOnlyOkCleans) {
  GameMachine m(SampleSkin());
  const int result = m.Run([&](CGameDialog& game) {
    m.platform.QueueMessageBoxAnswer(kIdCancel);
    m.platform.Menus().QueueChoice(2036);
    m.ClickOn(*ButtonWithId(game, kSettings));
    EXPECT_EQ(m.platform.BrowserCacheCleans(), 0);
    m.platform.QueueMessageBoxAnswer(kIdOk);
    m.platform.Menus().QueueChoice(2036);
    game.ShowSettingsMenu();
    EXPECT_EQ(m.platform.BrowserCacheCleans(), 1);
    EXPECT_FALSE(game.ModalEnded());
  });
  EXPECT_EQ(result, kIdCancel) << "the window ran on";
  ASSERT_EQ(m.platform.MessageBoxes().size(), 2u);
  for (const auto& box : m.platform.MessageBoxes()) {
    EXPECT_EQ(box.text, Utf8ToGbk("确定要清理缓存吗？"));
    EXPECT_EQ(box.caption, Utf8ToGbk("清理缓存"));
    EXPECT_EQ(box.flags, 0x3101u);
  }
}

// --- Boss key and tray icon --------------------------------------------------------------------

TEST(GameBossKey, HidesTheWindowAsItIsBehindTheProgramsIcon) {
  GameMachine m(SampleSkin());
  m.Run([&](CGameDialog& game) {
    game.RestoreWindow();
    const Rect restored = game.GetWindowRect();
    m.ClickOn(*ButtonWithId(game, kBossKey));
    EXPECT_FALSE(game.IsWindowVisible());
    EXPECT_FALSE(game.Frame().IsMaximised());
    EXPECT_EQ(game.GetWindowRect(), restored);
    const SimTray::IconRecord* icon = m.platform.Tray().LiveIcon(game, kTrayId);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->callbackMessage, 2025u);
    EXPECT_EQ(icon->tip, Utf8ToGbk("苍穹之城（单击恢复窗口）"));
    EXPECT_FALSE(icon->icon.Empty());

    // Shown again by the icon, which stays; a second boss key hides it all the same.
    m.platform.Tray().Mouse(game, kTrayId, MessageKind::kLButtonUp);
    EXPECT_TRUE(game.IsWindowVisible());
    PressOnPage(m, game, FKey(9));
    EXPECT_FALSE(game.IsWindowVisible());
    EXPECT_EQ(m.platform.Tray().Icons().size(), 1u);
    EXPECT_NE(m.platform.Tray().LiveIcon(game, kTrayId), nullptr);
  });
}

TEST(GameBossKey, ALeftReleaseOrDoubleClickOnTheIconShowsTheWindow) {
  struct Case {
    MessageKind mouse;
    bool shows;
  } cases[] = {{MessageKind::kLButtonUp, true},
               {MessageKind::kLButtonDblClk, true},
               {MessageKind::kLButtonDown, false},
               {MessageKind::kRButtonDown, false},
               {MessageKind::kMouseMove, false}};
  for (const Case& c : cases) {
    GameMachine m(SampleSkin());
    m.Run([&](CGameDialog& game) {
      game.HideToTray();
      m.platform.Tray().Mouse(game, kTrayId, c.mouse);
      EXPECT_EQ(game.IsWindowVisible(), c.shows) << static_cast<int>(c.mouse);
      EXPECT_NE(m.platform.Tray().LiveIcon(game, kTrayId), nullptr);
    });
    EXPECT_TRUE(m.platform.Menus().Shown().empty());
  }
}

TEST(GameBossKey, NotificationsForAnotherIconIdAreIgnored) {
  GameMachine m(SampleSkin());
  m.Run([&](CGameDialog& game) {
    game.HideToTray();
    m.platform.PostMessage(game.GetSafeHandle(), GameCommands::kTrayMessage, kTrayId + 1,
                           TrayMouseParam(MessageKind::kLButtonUp));
    m.platform.DeliverPosted();
    EXPECT_FALSE(game.IsWindowVisible());
    m.platform.PostMessage(game.GetSafeHandle(), GameCommands::kTrayMessage, kTrayId,
                           TrayMouseParam(MessageKind::kLButtonUp));
    m.platform.DeliverPosted();
    EXPECT_TRUE(game.IsWindowVisible());
  });
}

// The right button's menu has the one close item at the pointer; the icon goes once the menu
// closes. Chosen, the item asks the close question, and OK ends the game.
TEST(GameBossKey, TheIconsCloseItemAsksAndOkEndsTheGame) {
  GameMachine m(SampleSkin());
  const int result = m.Run([&](CGameDialog& game) {
    game.HideToTray();
    m.platform.Desktop().MouseMove(Point{1900, 1060});
    m.platform.Menus().QueueChoice(kIdCancel);
    m.platform.QueueMessageBoxAnswer(kIdOk);
    m.platform.Tray().Mouse(game, kTrayId, MessageKind::kRButtonUp);
    EXPECT_TRUE(game.ModalEnded());
  });
  EXPECT_EQ(result, kIdOk);
  ASSERT_EQ(m.platform.Menus().Shown().size(), 1u);
  const SimMenus::ShownMenu& menu = m.platform.Menus().Shown()[0];
  EXPECT_EQ(menu.position, (Point{1900, 1060}));
  EXPECT_EQ(menu.items, (std::vector<MenuItem>{{kIdCancel, Utf8ToGbk("退出游戏")}}));
  ASSERT_EQ(m.platform.MessageBoxes().size(), 1u);
  EXPECT_EQ(m.platform.MessageBoxes()[0].text, Utf8ToGbk("确定要退出游戏吗？"));
  EXPECT_EQ(m.platform.Tray().Icons().size(), 1u);
  EXPECT_TRUE(m.platform.Tray().Icons()[0].deleted);
}

// Dismissed, or answered Cancel, the menu still takes the icon away; the game that runs on then
// shows again, since nothing else would bring it back.
TEST(GameBossKey, WhenTheIconGoesAndTheGameRunsOnTheWindowShowsAgain) {
  for (const bool chooseAndCancel : {false, true}) {
    GameMachine m(SampleSkin());
    const int result = m.Run([&](CGameDialog& game) {
      game.HideToTray();
      m.platform.Menus().QueueChoice(chooseAndCancel ? kIdCancel : 0);
      if (chooseAndCancel) m.platform.QueueMessageBoxAnswer(kIdCancel);
      m.platform.Tray().Mouse(game, kTrayId, MessageKind::kRButtonUp);
      EXPECT_EQ(m.platform.Tray().LiveIcon(game, kTrayId), nullptr);
      EXPECT_TRUE(game.IsWindowVisible());
      EXPECT_FALSE(game.ModalEnded());
    });
    EXPECT_EQ(result, kIdCancel);
    EXPECT_EQ(m.platform.MessageBoxes().size(), chooseAndCancel ? 1u : 0u);
    EXPECT_TRUE(m.platform.Failures().empty());
  }
}

// Without a notification area nobody could click the icon: the window is minimised instead,
// and no icon waits.
TEST(GameBossKey, WithoutANotificationAreaTheWindowIsMinimisedInstead) {
  GameMachine m(SampleSkin());
  m.platform.Tray().SetAreaRunning(false);
  m.Run([&](CGameDialog& game) {
    PressOnPage(m, game, FKey(9));
    EXPECT_TRUE(game.IsWindowVisible());
    EXPECT_TRUE(game.IsIconic());
    EXPECT_TRUE(game.Frame().IsMaximised()) << "the display state stays";
    EXPECT_EQ(m.platform.Tray().LiveIcon(game, kTrayId), nullptr);
  });
}

}  // namespace
}  // namespace mc
