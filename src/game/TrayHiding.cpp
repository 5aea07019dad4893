// The boss key: the game window hides behind an icon in the desktop's notification area, which
// brings it back or offers to end the game.
#include "game/GameCommands.h"
#include "game/WelcomeLine.h"
#include "platform/Platform.h"
#include "res/GameTemplates.h"
#include "skin/Configuration.h"
#include "state/ChatState.h"
#include "toolkit/Button.h"
#include "toolkit/Dialog.h"
#include "web/WebBrowserEx.h"

namespace mc {
namespace {

// The icon's tip holds at most this many bytes.
constexpr size_t kTipBytes = 63;

}  // namespace

// The window hides as it is: display state, page and chat window stay. A second press, with the
// icon there already, hides the window all the same.
void GameCommands::HideToTray() {
  trayIcon_.Add(window_, TrayIconSettings{kTrayIconId, kTrayMessage, res::ProgramIcon(),
                                          CutGbk(context_.config.notityTitle, kTipBytes)});
  if (!trayIcon_.IsShown()) {
    // No notification area took the icon: hidden, the running game would be out of the
    // player's reach. It goes to the taskbar instead.
    trayIcon_.Delete();
    window_.ShowWindow(ShowState::kMinimize);
    return;
  }
  window_.ShowWindow(ShowState::kHide);
  // A player who hides the game hides its sound, and the chat window that belongs to it.
  if (CWebBrowserEx* browser = host_.Browser()) browser->SetMuted(true);
  if (context_.chat.chatWindow != nullptr && context_.chat.chatVisible) {
    context_.chat.chatWindow->ShowWindow(ShowState::kHide);
  }
}

// Shown again from the tray, the game is heard again and its chat window comes back.
void GameCommands::ShowFromTray() {
  window_.ShowWindow(ShowState::kShow);
  if (CWebBrowserEx* browser = host_.Browser()) browser->SetMuted(false);
  if (context_.chat.chatWindow != nullptr && context_.chat.chatVisible) {
    context_.chat.chatWindow->ShowWindow(ShowState::kShowNormal);
  }
}

bool GameCommands::OnPostedMessage(unsigned message, uint64_t wParam, uint64_t lParam) {
  if (message != kTrayMessage) return false;
  OnTrayNotify(wParam, TrayMouseMessage(lParam));
  return true;
}

// A left click brings the window back and keeps the icon; a right click offers the close.
void GameCommands::OnTrayNotify(uint64_t iconId, MessageKind mouse) {
  if (iconId != kTrayIconId) return;
  switch (mouse) {
    case MessageKind::kLButtonUp:
    case MessageKind::kLButtonDblClk:
      ShowFromTray();
      break;
    case MessageKind::kRButtonUp:
      ShowTrayMenu();
      break;
    default:
      break;
  }
}

// The icon goes once the menu closes, chosen or not; its one item asks the close question.
void GameCommands::ShowTrayMenu() {
  Platform& platform = window_.GetPlatform();
  PopupMenu menu;
  menu.AppendItem(kIdCancel, context_.config.notifyCloseTitle);
  const int chosen = platform.TrackPopupMenu(menu, platform.GetCursorPos().value_or(Point{}), window_);
  trayIcon_.Delete();
  if (chosen != 0) window_.SendCommand(chosen, kButtonClicked);
  // With its icon gone, a window still hidden would leave the game running out of reach.
  if (!window_.ModalEnded() && !window_.IsWindowVisible()) ShowFromTray();
}

}  // namespace mc
