// GTK backend, the visual of top-level windows. Kept apart because Xlib's headers define
// names (Status, Bool, ...) that clash with the program's own.
#include "backends/gtk/GtkVisual.h"

#include <gdk/gdkx.h>

namespace mc {

// With a compositing manager, windows get an alpha channel and layered windows blend with the
// desktop. Without one, the X server shows a window that has an alpha channel without its
// shape (its transparent pixels black), and Xvfb does the same with GDK's preferred
// GL-capable visual: such windows get the screen's own visual, and their shape alone makes
// them transparent.
GdkVisual* TopLevelVisual(GdkScreen* screen) {
  if (gdk_screen_is_composited(screen)) {
    if (GdkVisual* rgba = gdk_screen_get_rgba_visual(screen)) return rgba;
  }
  if (GDK_IS_X11_SCREEN(screen)) {
    Visual* own = DefaultVisual(GDK_SCREEN_XDISPLAY(screen), gdk_x11_screen_get_screen_number(screen));
    GList* visuals = gdk_screen_list_visuals(screen);
    GdkVisual* found = nullptr;
    for (GList* it = visuals; it != nullptr && found == nullptr; it = it->next) {
      auto* visual = static_cast<GdkVisual*>(it->data);
      if (gdk_x11_visual_get_xvisual(visual) == own) found = visual;
    }
    g_list_free(visuals);
    if (found != nullptr) return found;
  }
  return gdk_screen_get_system_visual(screen);
}

}  // namespace mc
