// The game window's settings menu: its items as the configuration lists them.
#include "game/SettingsMenu.h"

#include "game/WelcomeLine.h"
#include "platform/Geometry.h"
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

}  // namespace mc
