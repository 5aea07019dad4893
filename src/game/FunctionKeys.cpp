// The game window's function keys: the table the configuration binds, and the keys the window
// takes for itself before the page sees them.
#include "game/FunctionKeys.h"

#include <vector>

#include "game/GameDialog.h"
#include "game/SettingsMenu.h"
#include "skin/Configuration.h"

namespace mc {
namespace {

// F9 is the first key the window keeps from the page; F1 to F8 stay the page's, bound or not.
constexpr unsigned kFirstWindowKey = kVkF1 + 8;

// One pass: every entry of `kind` with a key puts `action` into that key's slot.
template <typename Entry>
void Bind(FunctionKeyTable& table, const std::vector<Entry>& entries, int32_t kind, GameAction action) {
  for (const Entry& entry : entries) {
    if (entry.type == kind && entry.shortCut >= 1 && entry.shortCut <= kFunctionKeyCount) {
      table[static_cast<size_t>(entry.shortCut - 1)] = action;
    }
  }
}

}  // namespace

FunctionKeyTable BindFunctionKeyTable(const Configuration& config) {
  FunctionKeyTable table;
  table.fill(GameAction::kNone);
  const std::vector<GameButtonEntry>& buttons = config.gameButtons;
  Bind(table, buttons, CGameDialog::kKindClose, GameAction::kClose);
  Bind(table, buttons, CGameDialog::kKindBossKey, GameAction::kHideToTray);
  Bind(table, buttons, CGameDialog::kKindSettings, GameAction::kSettingsMenu);
  Bind(table, buttons, CGameDialog::kKindMinimise, GameAction::kMinimise);
  Bind(table, buttons, CGameDialog::kKindMaximise, GameAction::kMaximise);
  Bind(table, buttons, CGameDialog::kKindRestore, GameAction::kRestore);
  Bind(table, config.menus, settings_menu::kCleanCache, GameAction::kCleanCache);
  Bind(table, config.menus, settings_menu::kRefresh, GameAction::kRefresh);
  Bind(table, config.menus, settings_menu::kFullScreen, GameAction::kToggleFullScreen);
  return table;
}

void CGameDialog::BindFunctionKeys() { functionKeys_ = BindFunctionKeyTable(context_.config); }

// F9 to F12 run their slot and are consumed either way. F10 is among them: on this desktop it
// comes as an ordinary key, and a skin that binds it means it to work.
bool CGameDialog::RunFunctionKey(const Message& msg) {
  if (msg.kind != MessageKind::kKeyDown || msg.key < kFirstWindowKey || msg.key > kVkF12) return false;
  RunAction(functionKeys_[msg.key - kVkF1]);
  return true;
}

void CGameDialog::RunAction(GameAction action) {
  switch (action) {
    case GameAction::kNone: break;
    case GameAction::kClose: OnOK(); break;
    case GameAction::kHideToTray: HideToTray(); break;
    case GameAction::kSettingsMenu: ShowSettingsMenu(); break;
    case GameAction::kMinimise: ShowWindow(ShowState::kMinimize); break;
    // Full screen keeps the state to return to; switching it underneath would leave the window
    // neither full screen nor in that state. The buttons that do it are hidden there too.
    case GameAction::kMaximise:
      if (!fullScreen_) MaximizeWindow();
      break;
    case GameAction::kRestore:
      if (!fullScreen_) RestoreWindow();
      break;
    case GameAction::kCleanCache: ConfirmCleanCache(); break;
    case GameAction::kRefresh: RefreshPage(); break;
    case GameAction::kToggleFullScreen: ToggleFullScreen(); break;
  }
}

}  // namespace mc
