#pragma once

#include <array>
#include <cstdint>

namespace mc {

struct Configuration;

// What a function key can do in the game window.
enum class GameAction : uint8_t {
  kNone,
  kClose,  // asks first
  kHideToTray,
  kSettingsMenu,
  kMinimise,
  kMaximise,
  kRestore,
  kCleanCache,  // asks first
  kRefresh,
  kToggleFullScreen,
};

// One slot per key, F1 first.
inline constexpr int kFunctionKeyCount = 12;
using FunctionKeyTable = std::array<GameAction, kFunctionKeyCount>;

// The slots the configuration binds. The title-bar button entries bind close, boss key, settings
// menu, minimise, maximise and restore, in that order; then the menu entries bind cache
// cleaning, refresh and full screen. Each entry whose shortCut is 1 to 12 puts its action into
// the slot of that key, so a later kind, and a later entry of one kind, wins. The entries are
// read as configured: one whose button could not be made still binds its key.
FunctionKeyTable BindFunctionKeyTable(const Configuration& config);

}  // namespace mc
