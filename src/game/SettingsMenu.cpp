// The game window's settings menu under its settings button, and the menu's commands.
#include "game/SettingsMenu.h"

#include "game/GameDialog.h"
#include "game/WelcomeLine.h"
#include "platform/Platform.h"
#include "skin/Configuration.h"

namespace mc {

PopupMenu BuildSettingsMenu(const Configuration& config) {
  PopupMenu menu;
  for (const MenuEntry& entry : config.menus) {
    std::string text = entry.type == settings_menu::kVersion
                           ? CutGbk(entry.title + config.version, settings_menu::kVersionItemBytes)
                           : entry.title;
    menu.AppendItem(SaturatingAdd(settings_menu::kCommandBase, entry.type), std::move(text));
  }
  return menu;
}

// Below the first settings button, one pixel apart. A key bound through a settings entry whose
// button was not made has no button to open under: the menu opens at the pointer instead.
void CGameDialog::ShowSettingsMenu() {
  Platform& platform = GetPlatform();
  Point at;
  if (const CxSkinButton* button = FirstButtonOfKind(kKindSettings)) {
    at = button->ClientToScreen(Point{0, button->GetWindowRect().Height() + 1});
  } else {
    at = platform.GetCursorPos().value_or(ClientToScreen(Point{}));
  }
  const int chosen = platform.TrackPopupMenu(BuildSettingsMenu(context_.config), at, *this);
  // The choice arrives as the item's command, as a menu reports it, once the menu is gone.
  if (chosen != 0) OnCommand(chosen, kButtonClicked);
}

bool CGameDialog::RunMenuCommand(int id) {
  switch (id) {
    case settings_menu::kCommandBase + settings_menu::kRefresh: RefreshPage(); return true;
    case settings_menu::kCommandBase + settings_menu::kCleanCache: ConfirmCleanCache(); return true;
    case settings_menu::kCommandBase + settings_menu::kFullScreen: ToggleFullScreen(); return true;
    default: return false;
  }
}

void CGameDialog::RefreshPage() {
  if (browser_) browser_->Refresh();
}

void CGameDialog::ToggleFullScreen() {
  if (fullScreen_) {
    LeaveFullScreen();
  } else {
    EnterFullScreen();
  }
}

}  // namespace mc
