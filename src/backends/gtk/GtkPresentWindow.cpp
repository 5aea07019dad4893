// GTK backend: a window brought to the front at the player's request, with the X display's time.
#include "backends/gtk/GtkPresentWindow.h"

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace mc {

void PresentAtPlayersRequest(GtkWindow* window) {
  guint32 time = GDK_CURRENT_TIME;
#ifdef GDK_WINDOWING_X11
  // Reading the display's time waits for a property event of the window: without that event in
  // the window's mask, it would wait for ever.
  GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window));
  if (native != nullptr && GDK_IS_X11_WINDOW(native)) {
    gdk_window_set_events(native, static_cast<GdkEventMask>(gdk_window_get_events(native) | GDK_PROPERTY_CHANGE_MASK));
    time = gdk_x11_get_server_time(native);
  }
#endif
  gtk_window_present_with_time(window, time);
}

}  // namespace mc
