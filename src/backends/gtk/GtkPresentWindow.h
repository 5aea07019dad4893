#pragma once

#include <gtk/gtk.h>

namespace mc {

// Brings `window` to the front with the keyboard, out of a minimised state, for a request that
// is the player's though it came through no event of this program (the player started the
// program again). The window manager hands the keyboard over only for a request newer than the
// player's last input elsewhere, so the request carries the display's present time. Kept apart:
// the X11 headers define names (Status, CursorShape) that the platform's own headers use.
void PresentAtPlayersRequest(GtkWindow* window);

}  // namespace mc
