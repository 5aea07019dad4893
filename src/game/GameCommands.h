#pragma once

#include <cstdint>

#include "game/FunctionKeys.h"
#include "game/GameContext.h"
#include "platform/Message.h"
#include "platform/MessageBox.h"
#include "toolkit/TrayIcon.h"

namespace mc {

class CWebBrowserEx;
class Dialog;
class GameFrame;
class GameTitleBar;

// What the commands need of the window they serve besides the window's own operations: its
// display states, its title band (whose settings button the menu opens below), its page and the
// page's refresh.
class GameCommandsHost {
 public:
  virtual GameFrame& Frame() = 0;
  virtual GameTitleBar& TitleBar() = 0;
  // Null while the window has no page.
  virtual CWebBrowserEx* Browser() const = 0;
  virtual void RefreshPage() = 0;

 protected:
  ~GameCommandsHost() = default;
};

// The game window's commands besides its frame: the settings menu and what its items do, the
// function keys that the skin binds, the boss key with its icon in the notification area, cache
// cleaning and the close question. The window hands it its keys, its menu commands and the
// icon's messages; the commands act through the window's own operations and its host's.
class GameCommands {
 public:
  // The boss key's icon in the notification area: its id and the message its mouse events come as.
  static constexpr unsigned kTrayIconId = 128;
  static constexpr unsigned kTrayMessage = 2025;
  // The window's questions: OK and Cancel with Cancel as the default, above every other window.
  static constexpr unsigned kQuestionStyle = kMbOkCancel | kMbDefButton2 | kMbSystemModal | kMbTaskModal;

  // `window` is the window the commands act on and `host` the rest of it; both outlive this
  // object (the game window is both, and owns it).
  GameCommands(Dialog& window, GameCommandsHost& host, const GameContext& context);
  GameCommands(const GameCommands&) = delete;
  GameCommands& operator=(const GameCommands&) = delete;

  // Fills the key table from the configuration, at the end of the window's initialisation.
  void BindFunctionKeys();
  // F9 to F12 run what the skin binds to them (F1 to F8 stay the page's); true when consumed.
  bool RunFunctionKey(const Message& msg);
  // The settings menu's items; true when `id` was one.
  bool RunMenuCommand(int id);
  void ShowSettingsMenu();

  // Asks whether to end the game; only OK ends the window.
  void ConfirmClose();
  // Asks first; only OK cleans the cache.
  void ConfirmCleanCache();
  void CleanUrlCache();

  // Hides the window and silences its page; ShowFromTray brings both back.
  void HideToTray();
  void ShowFromTray();
  // The window's posted messages: true when it was the icon's.
  bool OnPostedMessage(unsigned message, uint64_t wParam, uint64_t lParam);

  const FunctionKeyTable& FunctionKeys() const { return functionKeys_; }
  const TrayIcon& TrayIconOf() const { return trayIcon_; }

 private:
  void RunAction(GameAction action);
  void OnTrayNotify(uint64_t iconId, MessageKind mouse);
  void ShowTrayMenu();

  Dialog& window_;
  GameCommandsHost& host_;
  GameContext context_;
  FunctionKeyTable functionKeys_{};  // bound at the end of the initialisation
  TrayIcon trayIcon_;                // there from a boss key until the icon's menu closes
};

}  // namespace mc
