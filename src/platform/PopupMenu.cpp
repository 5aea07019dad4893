#include "platform/PopupMenu.h"

#include "platform/Platform.h"

namespace mc {

int Platform::TrackPopupMenu(const PopupMenu& menu, Point screen, Window& owner) {
  const int chosen = TrackPopupMenuImpl(menu, screen, owner);
  // Only an item of this menu can have been chosen; anything else counts as a dismissal.
  return chosen != 0 && menu.HasItem(chosen) ? chosen : 0;
}

}  // namespace mc
