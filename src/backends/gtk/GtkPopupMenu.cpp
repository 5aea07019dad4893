// GTK backend, popup menus: TrackPopupMenu as a GtkMenu popped up at a point of the screen and
// run in a nested main loop until an item is chosen or the menu is dismissed.
#include <gtk/gtk.h>

#include "backends/gtk/GtkPlatform.h"
#include "platform/Codepage.h"

namespace mc {
namespace {

// One tracking of a menu: the loop that waits for it and the item chosen.
struct Tracking {
  GMainLoop* loop = nullptr;
  int chosen = 0;
};

constexpr const char* kItemIdKey = "mc-menu-item-id";

void OnItemActivate(GtkMenuItem* item, gpointer data) {
  static_cast<Tracking*>(data)->chosen = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(item), kItemIdKey));
}

// A menu is deactivated when it closes, chosen or dismissed (a click elsewhere, Escape). GTK
// deactivates the menu before it activates the chosen item, within the same event; the loop
// ends only after that event, so the choice is known when it returns.
void OnMenuDeactivate(GtkMenuShell*, gpointer data) { g_main_loop_quit(static_cast<Tracking*>(data)->loop); }

// The event a menu takes its pointer device and time from: the event being handled (the click
// or key that asked for the menu), else a stand-in. A menu opened from a posted message, as
// for a click on a notification-area icon, has no event of its own.
GdkEvent* TriggerEvent(GdkWindow* root) {
  if (GdkEvent* current = gtk_get_current_event()) return current;
  GdkEvent* event = gdk_event_new(GDK_BUTTON_RELEASE);
  event->button.window = GDK_WINDOW(g_object_ref(root));
  event->button.time = GDK_CURRENT_TIME;
  event->button.button = 0;  // no button: releasing one does not choose an item on its own
  GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(root));
  if (GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr) gdk_event_set_device(event, pointer);
  return event;
}

}  // namespace

int GtkPlatform::TrackPopupMenuImpl(const PopupMenu& menu, Point screen, Window&) {
  Tracking tracking;
  GtkWidget* widget = gtk_menu_new();
  g_object_ref_sink(widget);
  for (const MenuItem& item : menu.items) {
    // Shown as written: no mnemonics are taken from the text.
    GtkWidget* entry = gtk_menu_item_new_with_label(GbkToUtf8(item.textGbk).c_str());
    g_object_set_data(G_OBJECT(entry), kItemIdKey, GINT_TO_POINTER(item.id));
    g_signal_connect(entry, "activate", G_CALLBACK(OnItemActivate), &tracking);
    gtk_menu_shell_append(GTK_MENU_SHELL(widget), entry);
    gtk_widget_show(entry);
  }
  g_signal_connect(widget, "deactivate", G_CALLBACK(OnMenuDeactivate), &tracking);

  // The point is on the screen, so the menu is placed against the root window; GTK moves it
  // back onto the monitor where it would not fit.
  GdkWindow* root = gdk_screen_get_root_window(gdk_screen_get_default());
  const GdkRectangle at{screen.x, screen.y, 1, 1};
  GdkEvent* trigger = TriggerEvent(root);
  gtk_menu_popup_at_rect(GTK_MENU(widget), root, &at, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, trigger);
  gdk_event_free(trigger);
  // GTK gives up on a menu that cannot grab the pointer and keyboard (another program holds
  // them) and does not show it: nothing would end the loop then.
  if (gtk_widget_get_visible(widget)) {
    tracking.loop = g_main_loop_new(nullptr, FALSE);
    g_main_loop_run(tracking.loop);
    g_main_loop_unref(tracking.loop);
  }
  g_signal_handlers_disconnect_by_data(widget, &tracking);
  gtk_widget_destroy(widget);
  g_object_unref(widget);
  return tracking.chosen;
}

}  // namespace mc
