// The game window's function keys: the table the configuration binds.
#include "game/FunctionKeys.h"

#include <vector>

#include "game/SettingsMenu.h"
#include "game/TitleBar.h"
#include "skin/Configuration.h"

namespace mc {
namespace {

// One pass: every entry of `kind` with a key puts `action` into that key's slot.
template <typename Entry>
void Bind(FunctionKeyTable& table, const std::vector<Entry>& entries, int32_t kind, GameAction action) {
  for (const Entry& entry : entries) {
    // Keys count from 1 and slots from 0: shortCut 12 fills slot 11, while 0 or 13 is skipped and
    // never indexes the table.
    if (entry.type == kind && entry.shortCut >= 1 && entry.shortCut <= kFunctionKeyCount) {
      table[static_cast<size_t>(entry.shortCut - 1)] = action;
    }
  }
}

}  // namespace

FunctionKeyTable BindFunctionKeyTable(const Configuration& config) {
  FunctionKeyTable table;
  // The array starts with indeterminate values, so without this fill a key that no entry binds
  // could run an arbitrary action.
  table.fill(GameAction::kNone);
  const std::vector<GameButtonEntry>& buttons = config.gameButtons;
  // Order decides shared keys: with close and refresh both on shortCut 9, slot 8 first holds
  // kClose and ends as kRefresh.
  Bind(table, buttons, GameTitleBar::kKindClose, GameAction::kClose);
  Bind(table, buttons, GameTitleBar::kKindBossKey, GameAction::kHideToTray);
  Bind(table, buttons, GameTitleBar::kKindSettings, GameAction::kSettingsMenu);
  Bind(table, buttons, GameTitleBar::kKindMinimise, GameAction::kMinimise);
  Bind(table, buttons, GameTitleBar::kKindMaximise, GameAction::kMaximise);
  Bind(table, buttons, GameTitleBar::kKindRestore, GameAction::kRestore);
  // Menu kinds are compared only with menu entries, so a number that equals a button kind causes
  // no mix-up.
  Bind(table, config.menus, settings_menu::kCleanCache, GameAction::kCleanCache);
  Bind(table, config.menus, settings_menu::kRefresh, GameAction::kRefresh);
  Bind(table, config.menus, settings_menu::kFullScreen, GameAction::kToggleFullScreen);
  return table;
}

}  // namespace mc
