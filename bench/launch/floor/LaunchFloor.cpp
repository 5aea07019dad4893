// The launch benchmark's floor: the least a GTK 3 + WebKitGTK program does to show one page.
// One window the size of the launcher's page area, one web view in it, the same environment
// settings and engine setting as the client; nothing else. What the client needs beyond this
// is its own start-up work.
//
//     launch-floor URL WIDTH HEIGHT
//
// Writes start-up marks as the client does when MC_TIMELINE names a file.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>

#include "platform/Timeline.h"

namespace {

gboolean OnFirstDraw(GtkWidget* window, cairo_t*, gpointer) {
  mc::TimelineMark("window shown");
  g_signal_handlers_disconnect_by_func(window, reinterpret_cast<gpointer>(OnFirstDraw), nullptr);
  return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
  mc::TimelineMark("main");
  if (argc != 4) {
    std::fprintf(stderr, "usage: launch-floor URL WIDTH HEIGHT\n");
    return 2;
  }
  const int width = std::atoi(argv[2]);
  const int height = std::atoi(argv[3]);
  if (width <= 0 || height <= 0) {
    std::fprintf(stderr, "launch-floor: WIDTH and HEIGHT must be positive\n");
    return 2;
  }
  // As the client sets them before GTK starts (no GL at display open, no DMA-BUF renderer,
  // X11); a value the user set wins there too.
  g_setenv("GDK_GL", "disable", FALSE);
  g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
  g_setenv("GDK_BACKEND", "x11", FALSE);
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "launch-floor: cannot open the display\n");
    return 1;
  }
  mc::TimelineMark("platform ready");

  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  GtkWidget* view = webkit_web_view_new_with_settings(settings);
  g_object_unref(settings);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), width, height);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_container_add(GTK_CONTAINER(window), view);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argv[1]);
  mc::TimelineMark("page navigation started");
  g_signal_connect(window, "draw", G_CALLBACK(OnFirstDraw), nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
