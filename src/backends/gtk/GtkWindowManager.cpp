// GTK backend: what the window manager supports, through GDK's X11 backend.
#include "backends/gtk/GtkWindowManager.h"

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace mc {

bool WindowManagerSupports(GtkWidget* widget, const char* hint) {
#ifdef GDK_WINDOWING_X11
  GdkScreen* screen = gtk_widget_get_screen(widget);
  if (GDK_IS_X11_SCREEN(screen))
    return gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern(hint, FALSE)) != FALSE;
#endif
  // Other desktops always have a compositor that manages windows.
  (void)widget;
  (void)hint;
  return true;
}

}  // namespace mc
