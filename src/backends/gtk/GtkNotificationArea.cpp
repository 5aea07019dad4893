// GTK backend: whether a notification area runs, through GDK's X11 backend and Xlib.
#include "backends/gtk/GtkNotificationArea.h"

#include <gtk/gtk.h>

#ifdef GDK_WINDOWING_X11
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#endif

#include <string>

namespace mc {

bool NotificationAreaRuns() {
#ifdef GDK_WINDOWING_X11
  GdkScreen* screen = gdk_screen_get_default();
  GdkDisplay* display = screen != nullptr ? gdk_screen_get_display(screen) : nullptr;
  if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return false;
  // The tray manager of screen N owns the selection _NET_SYSTEM_TRAY_SN. GDK's own selection
  // lookup only knows the program's own windows, so Xlib is asked.
  const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(gdk_x11_screen_get_screen_number(screen));
  Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
  const Atom atom = gdk_x11_get_xatom_by_name_for_display(display, selection.c_str());
  return XGetSelectionOwner(xdisplay, atom) != None;
#else
  // Other desktops have no tray for GTK's status icons.
  return false;
#endif
}

}  // namespace mc
