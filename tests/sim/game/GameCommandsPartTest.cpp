// The game window's commands on their own, in the smallest window that hosts them: what each
// action a function key can run does, which keys and messages they take, the settings menu's
// commands and where the menu opens, and the chat window behind the tray icon.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "backends/sim/SimBrowserPeer.h"
#include "game/SettingsMenu.h"
#include "platform/MessageBox.h"
#include "sim/game/GameTestSupport.h"
#include "sim/game/PartsHost.h"
#include "sim/ui/UiTestSupport.h"
#include "skin/Configuration.h"
#include "state/ChatState.h"

namespace mc::test {
namespace {

constexpr unsigned kF9 = kVkF1 + 8;
constexpr int kMenuBase = settings_menu::kCommandBase;

// Binds F`key` to a title-bar button entry of `kind` without a picture (no button is made for
// it), or to a menu entry of `menuType`.
void Bind(Configuration& config, int key, int kind, int menuType) {
  if (kind != 0) config.gameButtons.push_back(GameButtonEntry{.type = kind, .image = 0, .shortCut = key});
  if (menuType != 0) config.menus.push_back(MenuEntry{.type = menuType, .shortCut = key});
}

Message KeyDown(unsigned key) {
  Message msg;
  msg.kind = MessageKind::kKeyDown;
  msg.key = key;
  return msg;
}

bool Muted(GameMachine& m, const PartsHost& host) { return m.platform.BrowserPeerOf(*host.page)->Muted(); }

// Each action run by F9, from the state given: its effect on the window, and the modal result.
// Maximise and restore are refused in full screen, which keeps the state to return to; the two
// questions end or clean only on OK.
TEST(GameCommandsPart, EachActionOfAFunctionKeyDoesItsCommand) {
  using Bar = GameTitleBar;
  namespace menu = settings_menu;
  enum Start { kMaximised, kRestored, kFullFromRestored, kFullFromMaximised };
  struct Case {
    const char* what;
    int kind;      // title-bar button kind bound, or 0
    int menuType;  // menu entry type bound, or 0
    Start from;
    int answer;  // queued for a question, or 0
    int result;
    std::function<void(GameMachine&, PartsHost&)> check;
  } cases[] = {
      {"close, cancelled", Bar::kKindClose, 0, kMaximised, kIdCancel, kIdCancel,
       [](GameMachine& m, PartsHost& host) {
         EXPECT_FALSE(host.ModalEnded());
         ASSERT_EQ(m.platform.MessageBoxes().size(), 1u);
         EXPECT_EQ(m.platform.MessageBoxes()[0].text, m.config.closeMsg);
         EXPECT_EQ(m.platform.MessageBoxes()[0].flags, GameCommands::kQuestionStyle);
       }},
      {"close, OK", Bar::kKindClose, 0, kMaximised, kIdOk, kIdOk,
       [](GameMachine&, PartsHost& host) { EXPECT_TRUE(host.ModalEnded()); }},
      {"boss key", Bar::kKindBossKey, 0, kRestored, 0, kIdCancel,
       [](GameMachine& m, PartsHost& host) {
         EXPECT_FALSE(host.IsWindowVisible());
         EXPECT_TRUE(Muted(m, host));
         EXPECT_NE(m.platform.Tray().LiveIcon(host, GameCommands::kTrayIconId), nullptr);
         EXPECT_EQ(host.frame.State(), FrameState::kRestored);
       }},
      {"settings menu", Bar::kKindSettings, 0, kMaximised, 0, kIdCancel,
       [](GameMachine& m, PartsHost&) { EXPECT_EQ(m.platform.Menus().Shown().size(), 1u); }},
      {"minimise", Bar::kKindMinimise, 0, kMaximised, 0, kIdCancel,
       [](GameMachine&, PartsHost& host) {
         EXPECT_TRUE(host.IsIconic());
         EXPECT_EQ(host.frame.State(), FrameState::kMaximised);
       }},
      {"maximise", Bar::kKindMaximise, 0, kRestored, 0, kIdCancel,
       [](GameMachine&, PartsHost& host) { EXPECT_EQ(host.frame.State(), FrameState::kMaximised); }},
      {"restore", Bar::kKindRestore, 0, kMaximised, 0, kIdCancel,
       [](GameMachine&, PartsHost& host) { EXPECT_EQ(host.frame.State(), FrameState::kRestored); }},
      {"maximise in full screen", Bar::kKindMaximise, 0, kFullFromRestored, 0, kIdCancel,
       [](GameMachine&, PartsHost& host) {
         EXPECT_EQ(host.frame.State(), FrameState::kFullScreen);
         host.frame.LeaveFullScreen();
         EXPECT_EQ(host.frame.State(), FrameState::kRestored) << "the state to return to stays";
       }},
      {"restore in full screen", Bar::kKindRestore, 0, kFullFromMaximised, 0, kIdCancel,
       [](GameMachine&, PartsHost& host) {
         EXPECT_EQ(host.frame.State(), FrameState::kFullScreen);
         host.frame.LeaveFullScreen();
         EXPECT_EQ(host.frame.State(), FrameState::kMaximised) << "the state to return to stays";
       }},
      {"cache cleaning, cancelled", 0, menu::kCleanCache, kMaximised, kIdCancel, kIdCancel,
       [](GameMachine& m, PartsHost&) {
         EXPECT_EQ(m.platform.MessageBoxes().size(), 1u);
         EXPECT_EQ(m.platform.BrowserCacheCleans(), 0);
       }},
      {"cache cleaning, OK", 0, menu::kCleanCache, kMaximised, kIdOk, kIdCancel,
       [](GameMachine& m, PartsHost& host) {
         EXPECT_EQ(m.platform.BrowserCacheCleans(), 1);
         EXPECT_FALSE(host.ModalEnded());
       }},
      {"refresh", 0, menu::kRefresh, kMaximised, 0, kIdCancel,
       [](GameMachine&, PartsHost& host) { EXPECT_EQ(host.refreshes, 1); }},
      {"full screen", 0, menu::kFullScreen, kRestored, 0, kIdCancel,
       [](GameMachine&, PartsHost& host) { EXPECT_EQ(host.frame.State(), FrameState::kFullScreen); }},
      {"nothing bound", 0, 0, kMaximised, 0, kIdCancel,
       [](GameMachine& m, PartsHost& host) {
         EXPECT_EQ(host.frame.State(), FrameState::kMaximised);
         EXPECT_TRUE(host.IsWindowVisible());
         EXPECT_EQ(host.refreshes, 0);
         EXPECT_TRUE(m.platform.Menus().Shown().empty());
       }},
  };
  for (const Case& c : cases) {
    GameMachine m(GameEntries(GameCg("", DefaultButtons())));
    Bind(m.config, 9, c.kind, c.menuType);
    if (c.answer != 0) m.platform.QueueMessageBoxAnswer(c.answer);
    m.platform.Menus().QueueChoice(0);
    const int result = RunHost(m, [&](PartsHost& host) {
      if (c.from == kRestored || c.from == kFullFromRestored) host.frame.RestoreWindow();
      if (c.from == kFullFromRestored || c.from == kFullFromMaximised) host.frame.EnterFullScreen();
      EXPECT_TRUE(host.commands.RunFunctionKey(KeyDown(kF9))) << c.what;
      SCOPED_TRACE(c.what);
      c.check(m, host);
    });
    EXPECT_EQ(result, c.result) << c.what;
    if (c.answer == 0) {
      EXPECT_TRUE(m.platform.MessageBoxes().empty()) << c.what;
    }
    EXPECT_TRUE(m.platform.Failures().empty()) << c.what;
  }
}

// Only key-downs of F9 to F12 are the window's, bound or not; F1 to F8 stay the page's even when
// bound, and so do other messages of the keys.
TEST(GameCommandsPart, OnlyKeyDownsOfF9ToF12AreTaken) {
  struct Case {
    MessageKind kind;
    unsigned key;
    bool taken;
  } cases[] = {
      {MessageKind::kKeyDown, kF9, true},      {MessageKind::kKeyDown, kVkF12, true},
      {MessageKind::kKeyDown, kF9 - 1, false}, {MessageKind::kKeyDown, kVkF12 + 1, false},
      {MessageKind::kKeyUp, kF9, false},       {MessageKind::kSysKeyDown, kF9, false},
      {MessageKind::kChar, kF9, false},
  };
  GameMachine m(GameEntries(GameCg("", DefaultButtons())));
  Bind(m.config, 9, 0, settings_menu::kRefresh);
  Bind(m.config, 8, 0, settings_menu::kRefresh);
  RunHost(m, [&](PartsHost& host) {
    for (const Case& c : cases) {
      const int before = host.refreshes;
      Message msg = KeyDown(c.key);
      msg.kind = c.kind;
      EXPECT_EQ(host.commands.RunFunctionKey(msg), c.taken) << static_cast<int>(c.kind) << " " << c.key;
      EXPECT_EQ(host.refreshes - before, c.taken && c.key == kF9 ? 1 : 0) << static_cast<int>(c.kind) << " " << c.key;
    }
  });
}

// The menu's refresh, cache and full-screen items run; the version item, the base and ids beyond
// the items are left to the window and change nothing. A choice reaches the window as the item's
// command; a dismissed menu sends none.
TEST(GameCommandsPart, TheMenuItemsRunAndOtherCommandsAreLeftToTheWindow) {
  GameMachine m(GameEntries(GameCg("", DefaultButtons())));
  m.config.menus = {MenuEntry{.title = "Refresh", .type = settings_menu::kRefresh},
                    MenuEntry{.title = "Version", .type = settings_menu::kVersion}};
  m.platform.QueueMessageBoxAnswer(kIdOk);
  RunHost(m, [&](PartsHost& host) {
    for (const int id : {kMenuBase, kMenuBase + settings_menu::kVersion, kMenuBase + 5, 0,
                         GameTitleBar::kTitleButtonIdBase + GameTitleBar::kKindClose}) {
      EXPECT_FALSE(host.commands.RunMenuCommand(id)) << id;
    }
    EXPECT_EQ(host.refreshes, 0);
    EXPECT_TRUE(m.platform.MessageBoxes().empty());
    EXPECT_EQ(host.frame.State(), FrameState::kMaximised);

    EXPECT_TRUE(host.commands.RunMenuCommand(kMenuBase + settings_menu::kRefresh));
    EXPECT_EQ(host.refreshes, 1);
    EXPECT_TRUE(host.commands.RunMenuCommand(kMenuBase + settings_menu::kCleanCache));
    EXPECT_EQ(m.platform.BrowserCacheCleans(), 1);
    EXPECT_TRUE(host.commands.RunMenuCommand(kMenuBase + settings_menu::kFullScreen));
    EXPECT_EQ(host.frame.State(), FrameState::kFullScreen);
    EXPECT_TRUE(host.commands.RunMenuCommand(kMenuBase + settings_menu::kFullScreen));
    EXPECT_EQ(host.frame.State(), FrameState::kMaximised);

    m.platform.Menus().QueueChoice(0);
    host.commands.ShowSettingsMenu();
    m.platform.Menus().QueueChoice(kMenuBase + settings_menu::kRefresh);
    host.commands.ShowSettingsMenu();
    EXPECT_EQ(host.refreshes, 2);
    m.platform.Menus().QueueChoice(kMenuBase + settings_menu::kVersion);
    host.commands.ShowSettingsMenu();
    EXPECT_EQ(host.otherCommands,
              (std::vector<std::pair<int, int>>{{kMenuBase + settings_menu::kVersion, kButtonClicked}}));
  });
}

// The menu opens one pixel below the first settings button, wherever the button and the window are.
TEST(GameCommandsPart, TheSettingsMenuOpensBelowTheFirstSettingsButton) {
  const std::string settings = "[gamebutton5]\nx=-161\ny=3\ntype=11\nimage=9\n";
  GameMachine m(GameEntries(GameCg("", DefaultButtons() + settings + settings)));
  RunHost(m, [&](PartsHost& host) {
    host.frame.RestoreWindow();
    host.titleBar.FirstButtonOfKind(GameTitleBar::kKindSettings)->MoveWindow(Rect{300, 7, 320, 25});
    m.platform.Menus().QueueChoice(0);
    host.commands.ShowSettingsMenu();
  });
  ASSERT_EQ(m.platform.Menus().Shown().size(), 1u);
  EXPECT_EQ(m.platform.Menus().Shown()[0].position, (Point{460 + 300, 170 + 7 + 18 + 1}));
}

// Behind the icon the page is silent, and the chat window hides with the game only when it was
// shown; shown again, both come back as they were. Posted messages other than the icon's, and
// the icon's for another id, change nothing.
TEST(GameCommandsPart, TheChatWindowGoesBehindTheIconOnlyWhenItWasShown) {
  for (const bool chatShown : {true, false}) {
    GameMachine m(GameEntries(GameCg("", DefaultButtons())));
    HostWindow chat(m.platform);
    ASSERT_TRUE(chat.CreateAt(Rect{500, 400, 940, 813}));
    if (!chatShown) chat.ShowWindow(ShowState::kHide);
    m.chat.chatWindow = &chat;
    m.chat.chatVisible = chatShown;
    RunHost(m, [&](PartsHost& host) {
      host.commands.HideToTray();
      EXPECT_FALSE(host.IsWindowVisible());
      EXPECT_FALSE(chat.IsWindowVisible()) << chatShown;
      EXPECT_TRUE(Muted(m, host));

      const uint64_t leftUp = TrayMouseParam(MessageKind::kLButtonUp);
      EXPECT_FALSE(host.commands.OnPostedMessage(GameCommands::kTrayMessage + 1, GameCommands::kTrayIconId, leftUp));
      EXPECT_TRUE(host.commands.OnPostedMessage(GameCommands::kTrayMessage, GameCommands::kTrayIconId + 1, leftUp));
      EXPECT_FALSE(host.IsWindowVisible());

      EXPECT_TRUE(host.commands.OnPostedMessage(GameCommands::kTrayMessage, GameCommands::kTrayIconId, leftUp));
      EXPECT_TRUE(host.IsWindowVisible());
      EXPECT_EQ(chat.IsWindowVisible(), chatShown);
      EXPECT_FALSE(Muted(m, host));
    });
  }
}

}  // namespace
}  // namespace mc::test
