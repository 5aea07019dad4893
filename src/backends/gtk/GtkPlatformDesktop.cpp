// GTK backend, windows on the desktop: work area and screen (the primary monitor), frames,
// system colours (the theme's) and menu font (GTK's font setting), font metrics (Pango),
// bitmap canvases (cairo), tooltips, shell opens (GIO's default handler), the pointer's
// position and timers (GLib timeouts).
#include <gio/gio.h>
#include <gtk/gtk.h>
#include <cmath>

#include <map>

#include "backends/gtk/GtkCanvas.h"
#include "backends/gtk/GtkPlatform.h"
#include "backends/gtk/GtkToolTipPeer.h"
#include "platform/Codepage.h"
#include "toolkit/Window.h"

namespace mc {
namespace {

GdkMonitor* PrimaryMonitor() {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr) return nullptr;
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  return monitor != nullptr ? monitor : gdk_display_get_monitor(display, 0);
}

Rect RectOf(const GdkRectangle& r) { return Rect{r.x, r.y, r.x + r.width, r.y + r.height}; }

// The theme's colours, looked up once: what the window system calls button face, text,
// highlight and grey text. Classic values stand in for any the theme does not name.
Colour ThemeColour(SysColour which) {
  static const std::map<SysColour, Colour> colours = [] {
    const std::pair<SysColour, std::pair<const char*, Colour>> names[] = {
        {SysColour::kWindow, {"theme_base_color", {255, 255, 255}}},
        {SysColour::kWindowText, {"theme_text_color", {0, 0, 0}}},
        {SysColour::kButtonFace, {"theme_bg_color", {240, 240, 240}}},
        {SysColour::kButtonText, {"theme_fg_color", {0, 0, 0}}},
        {SysColour::kButtonHighlight, {"theme_base_color", {255, 255, 255}}},
        {SysColour::kGrayText, {"insensitive_fg_color", {109, 109, 109}}},
    };
    std::map<SysColour, Colour> found;
    GtkStyleContext* context = gtk_style_context_new();
    if (GdkScreen* screen = gdk_screen_get_default()) gtk_style_context_set_screen(context, screen);
    for (const auto& [which, entry] : names) {
      GdkRGBA rgba;
      found[which] = gtk_style_context_lookup_color(context, entry.first, &rgba)
                         ? Colour{static_cast<uint8_t>(std::lround(rgba.red * 255)),
                                  static_cast<uint8_t>(std::lround(rgba.green * 255)),
                                  static_cast<uint8_t>(std::lround(rgba.blue * 255))}
                         : entry.second;
    }
    g_object_unref(context);
    return found;
  }();
  return colours.at(which);
}

struct TimerTarget {
  Platform* platform;
  uint64_t handle;
  int id;
};

std::map<std::pair<uint64_t, int>, guint>& TimerSources() {
  static std::map<std::pair<uint64_t, int>, guint> sources;
  return sources;
}

}  // namespace

Rect GtkPlatform::WorkAreaImpl() const {
  GdkMonitor* monitor = PrimaryMonitor();
  if (monitor == nullptr) return {};
  GdkRectangle area;
  gdk_monitor_get_workarea(monitor, &area);
  return RectOf(area);
}

Size GtkPlatform::ScreenSizeImpl() const {
  GdkMonitor* monitor = PrimaryMonitor();
  if (monitor == nullptr) return {};
  GdkRectangle area;
  gdk_monitor_get_geometry(monitor, &area);
  return Size{area.width, area.height};
}

// The window manager draws frames outside the client area, and how thick they are is known
// only once a window is on the screen: positions and sizes are the client area's.
Rect GtkPlatform::FrameInsetsImpl(uint32_t) const { return {}; }

Colour GtkPlatform::SysColourImpl(SysColour which) const { return ThemeColour(which); }

Font GtkPlatform::MenuFontImpl() const {
  gchar* name = nullptr;
  g_object_get(gtk_settings_get_default(), "gtk-font-name", &name, nullptr);
  PangoFontDescription* description = pango_font_description_from_string(name != nullptr ? name : "Sans 10");
  g_free(name);
  Font font;
  if (const char* family = pango_font_description_get_family(description)) font.faceGbk = Utf8ToGbk(family);
  const double size = pango_font_description_get_size(description) / static_cast<double>(PANGO_SCALE);
  if (size > 0) {
    font.heightPx =
        pango_font_description_get_size_is_absolute(description)
            ? static_cast<int>(std::lround(size))
            : static_cast<int>(std::lround(size * gdk_screen_get_resolution(gdk_screen_get_default()) / 72.0));
  }
  font.weight = pango_font_description_get_weight(description);
  pango_font_description_free(description);
  if (font.heightPx <= 0) font.heightPx = 13;
  return font;
}

FontMetrics GtkPlatform::FontMetricsImpl(const Font& font) const {
  PangoContext* context = gdk_pango_context_get();
  PangoLayout* layout = pango_layout_new(context);
  PangoFontDescription* description = pango_font_description_new();
  pango_font_description_set_family(description, GbkToUtf8(font.faceGbk).c_str());
  pango_font_description_set_absolute_size(description, font.heightPx * static_cast<double>(PANGO_SCALE));
  pango_font_description_set_weight(description, static_cast<PangoWeight>(font.weight));
  pango_layout_set_font_description(layout, description);
  pango_font_description_free(description);
  // The average width of the Latin letters, rounded as the window system rounds it.
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  pango_layout_set_text(layout, kLetters, -1);
  int width = 0;
  int height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  g_object_unref(layout);
  g_object_unref(context);
  return FontMetrics{(width / 26 + 1) / 2, height};
}

std::unique_ptr<Canvas> GtkPlatform::CreateBitmapCanvasImpl(Bitmap& target) { return GtkCanvas::ForBitmap(target); }

std::unique_ptr<ToolTipPeer> GtkPlatform::CreateToolTipPeerImpl(Window&) { return std::make_unique<GtkToolTipPeer>(); }

bool GtkPlatform::ShellOpenImpl(const std::string& addressGbk) {
  GError* error = nullptr;
  const gboolean opened = g_app_info_launch_default_for_uri(GbkToUtf8(addressGbk).c_str(), nullptr, &error);
  if (error != nullptr) g_error_free(error);
  return opened != FALSE;
}

DoubleClickRule GtkPlatform::DoubleClickRuleImpl() const {
  gint time = 400;
  gint distance = 5;
  g_object_get(gtk_settings_get_default(), "gtk-double-click-time", &time, "gtk-double-click-distance", &distance,
               nullptr);
  return DoubleClickRule{static_cast<uint32_t>(time), distance};
}

std::optional<Point> GtkPlatform::CursorPosImpl() const {
  GdkDisplay* display = gdk_display_get_default();
  GdkSeat* seat = display != nullptr ? gdk_display_get_default_seat(display) : nullptr;
  GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
  if (pointer == nullptr) return std::nullopt;
  gint x = 0;
  gint y = 0;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  return Point{x, y};
}

// A timer set again with its id starts over with the new period, as the desktop's own timers do.
bool GtkPlatform::SetTimerImpl(Window& window, int id, unsigned ms) {
  KillTimerImpl(window, id);
  auto* target = new TimerTarget{this, window.GetSafeHandle(), id};
  const guint source = g_timeout_add_full(
      G_PRIORITY_DEFAULT, ms,
      [](gpointer data) -> gboolean {
        const auto* t = static_cast<TimerTarget*>(data);
        if (Window* w = t->platform->FindWindow(t->handle)) w->DispatchTimer(Key(), t->id);
        return G_SOURCE_CONTINUE;
      },
      target, [](gpointer data) { delete static_cast<TimerTarget*>(data); });
  TimerSources()[{window.GetSafeHandle(), id}] = source;
  return source != 0;
}

void GtkPlatform::KillTimerImpl(Window& window, int id) {
  const auto it = TimerSources().find({window.GetSafeHandle(), id});
  if (it == TimerSources().end()) return;
  g_source_remove(it->second);
  TimerSources().erase(it);
}

}  // namespace mc
