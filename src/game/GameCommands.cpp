// The game window's settings menu, function keys and close question.
#include "game/GameCommands.h"

#include "game/GameFrame.h"
#include "game/SettingsMenu.h"
#include "game/TitleBar.h"
#include "platform/Platform.h"
#include "skin/Configuration.h"
#include "toolkit/Dialog.h"

namespace mc {
namespace {

// F9 is the first key the window keeps from the page; F1 to F8 stay the page's, bound or not.
constexpr unsigned kFirstWindowKey = kVkF1 + 8;

}  // namespace

GameCommands::GameCommands(Dialog& window, GameCommandsHost& host, const GameContext& context)
    : window_(window), host_(host), context_(context) {}

void GameCommands::BindFunctionKeys() { functionKeys_ = BindFunctionKeyTable(context_.config); }

// F9 to F12 run their slot and are consumed either way. F10 is among them: on this desktop it
// comes as an ordinary key, and a skin that binds it means it to work.
bool GameCommands::RunFunctionKey(const Message& msg) {
  if (msg.kind != MessageKind::kKeyDown || msg.key < kFirstWindowKey || msg.key > kVkF12) return false;
  RunAction(functionKeys_[msg.key - kVkF1]);
  return true;
}

void GameCommands::RunAction(GameAction action) {
  switch (action) {
    case GameAction::kNone:
      break;
    case GameAction::kClose:
      ConfirmClose();
      break;
    case GameAction::kHideToTray:
      HideToTray();
      break;
    case GameAction::kSettingsMenu:
      ShowSettingsMenu();
      break;
    case GameAction::kMinimise:
      window_.ShowWindow(ShowState::kMinimize);
      break;
    // Full screen keeps the state to return to; switching it underneath would leave the window
    // neither full screen nor in that state. The buttons that do it are hidden there too.
    case GameAction::kMaximise:
      if (!host_.Frame().IsFullScreen()) host_.Frame().MaximizeWindow();
      break;
    case GameAction::kRestore:
      if (!host_.Frame().IsFullScreen()) host_.Frame().RestoreWindow();
      break;
    case GameAction::kCleanCache:
      ConfirmCleanCache();
      break;
    case GameAction::kRefresh:
      host_.RefreshPage();
      break;
    case GameAction::kToggleFullScreen:
      host_.Frame().ToggleFullScreen();
      break;
  }
}

// Below the first settings button, one pixel apart. A key bound through a settings entry whose
// button was not made has no button to open under: the menu opens at the pointer instead.
void GameCommands::ShowSettingsMenu() {
  Platform& platform = window_.GetPlatform();
  Point at;
  if (const CxSkinButton* button = host_.TitleBar().FirstButtonOfKind(GameTitleBar::kKindSettings)) {
    at = button->ClientToScreen(Point{0, button->GetWindowRect().Height() + 1});
  } else {
    at = platform.GetCursorPos().value_or(window_.ClientToScreen(Point{}));
  }
  const int chosen = platform.TrackPopupMenu(BuildSettingsMenu(context_.config), at, window_);
  // The choice arrives as the item's command, as a menu reports it, once the menu is gone.
  if (chosen != 0) window_.SendCommand(chosen, kButtonClicked);
}

bool GameCommands::RunMenuCommand(int id) {
  switch (id) {
    case settings_menu::kCommandBase + settings_menu::kRefresh:
      host_.RefreshPage();
      return true;
    case settings_menu::kCommandBase + settings_menu::kCleanCache:
      ConfirmCleanCache();
      return true;
    case settings_menu::kCommandBase + settings_menu::kFullScreen:
      host_.Frame().ToggleFullScreen();
      return true;
    default:
      return false;
  }
}

void GameCommands::ConfirmClose() {
  Platform& platform = window_.GetPlatform();
  if (platform.MessageBox(&window_, context_.config.closeMsg, platform.ApplicationName(), kQuestionStyle) == kIdOk) {
    window_.EndDialog(kIdOk);
  }
}

}  // namespace mc
