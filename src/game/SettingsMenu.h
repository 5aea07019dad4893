#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/PopupMenu.h"

namespace mc {

struct Configuration;

// The settings menu's entries: an item's command is the base plus the entry's type.
namespace settings_menu {
inline constexpr int kCommandBase = 2034;
inline constexpr int32_t kRefresh = 1;
inline constexpr int32_t kCleanCache = 2;
inline constexpr int32_t kFullScreen = 3;
inline constexpr int32_t kVersion = 4;  // shows the version, does nothing
// The version item's text holds at most this many bytes.
inline constexpr size_t kVersionItemBytes = 63;
}  // namespace settings_menu

// The menu's items in configuration order: each entry's title, the version entry's title with
// the configured version right after it.
PopupMenu BuildSettingsMenu(const Configuration& config);

}  // namespace mc
