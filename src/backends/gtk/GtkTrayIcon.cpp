// GTK backend, notification-area icons: each icon a GtkStatusIcon, which docks into the tray
// of X11 panels through the freedesktop.org system tray protocol (XEmbed). Mouse events on the
// icon are posted to its owner window.
#include <gtk/gtk.h>

#include "backends/gtk/GtkCanvas.h"
#include "backends/gtk/GtkNotificationArea.h"
#include "backends/gtk/GtkPlatform.h"
#include "platform/Codepage.h"
#include "toolkit/Window.h"

namespace mc {
namespace {

// How long adding an icon waits for a running notification area to take it. Docking is a short
// exchange of X messages with the tray; a tray that takes longer is treated as not there.
constexpr unsigned kDockWaitMs = 2000;

// GtkStatusIcon is deprecated since GTK 3.14 in favour of desktop-specific mechanisms, but it is
// GTK 3's only way into the XEmbed trays that X11 panels host (the replacement, the
// StatusNotifierItem D-Bus protocol, needs a host these panels do not run). Remove the pragma
// with the move to such a host or to GTK 4, which has no status icon at all.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

GdkPixbuf* PixbufOf(const Bitmap& icon) {
  if (icon.Empty()) return nullptr;
  cairo_surface_t* surface = SurfaceOver(icon);
  GdkPixbuf* pixbuf = gdk_pixbuf_get_from_surface(surface, 0, 0, icon.Width(), icon.Height());
  cairo_surface_destroy(surface);
  return pixbuf;
}

class GtkTrayIconPeer final : public TrayIconPeer {
 public:
  GtkTrayIconPeer(Platform& platform, uint64_t ownerHandle, const TrayIconSettings& settings)
      : platform_(platform), ownerHandle_(ownerHandle), id_(settings.id), callbackMessage_(settings.callbackMessage) {
    GdkPixbuf* pixbuf = PixbufOf(settings.icon);
    icon_ = pixbuf != nullptr ? gtk_status_icon_new_from_pixbuf(pixbuf) : gtk_status_icon_new();
    if (pixbuf != nullptr) g_object_unref(pixbuf);
    SetTip(settings.tipGbk);
    g_signal_connect(icon_, "button-press-event", G_CALLBACK(OnButtonPress), this);
    g_signal_connect(icon_, "button-release-event", G_CALLBACK(OnButtonRelease), this);
  }

  ~GtkTrayIconPeer() override {
    g_signal_handlers_disconnect_by_data(icon_, this);
    gtk_status_icon_set_visible(icon_, FALSE);
    g_object_unref(icon_);
  }

  void SetTip(const std::string& tipGbk) override {
    const std::string tip = GbkToUtf8(tipGbk);
    gtk_status_icon_set_tooltip_text(icon_, tip.c_str());
    // The name a tray or a screen reader gives the icon.
    gtk_status_icon_set_title(icon_, tip.c_str());
  }

  bool IsShown() const override { return gtk_status_icon_is_embedded(icon_) != FALSE; }

  // Runs the main loop until the notification area has taken the icon, at most `ms`. The tray
  // docks icons asynchronously; the caller wants to know whether the user can see this one.
  void WaitUntilShown(unsigned ms) {
    if (IsShown()) return;
    struct Wait {
      GMainLoop* loop;
      guint timeout = 0;
    } wait{g_main_loop_new(nullptr, FALSE)};
    const gulong handler = g_signal_connect_swapped(icon_, "notify::embedded", G_CALLBACK(g_main_loop_quit), wait.loop);
    wait.timeout = g_timeout_add(
        ms,
        [](gpointer data) -> gboolean {
          auto* w = static_cast<Wait*>(data);
          w->timeout = 0;
          g_main_loop_quit(w->loop);
          return G_SOURCE_REMOVE;
        },
        &wait);
    while (!IsShown() && wait.timeout != 0) g_main_loop_run(wait.loop);
    if (wait.timeout != 0) g_source_remove(wait.timeout);
    g_signal_handler_disconnect(icon_, handler);
    g_main_loop_unref(wait.loop);
  }

 private:
  static gboolean OnButtonPress(GtkStatusIcon*, GdkEventButton* event, gpointer self) {
    if (event->type == GDK_BUTTON_PRESS) {
      static_cast<GtkTrayIconPeer*>(self)->Notify(event->button, MessageKind::kLButtonDown, MessageKind::kRButtonDown);
    } else if (event->type == GDK_2BUTTON_PRESS && event->button == GDK_BUTTON_PRIMARY) {
      static_cast<GtkTrayIconPeer*>(self)->Notify(event->button, MessageKind::kLButtonDblClk, MessageKind::kOther);
    }
    return TRUE;
  }

  static gboolean OnButtonRelease(GtkStatusIcon*, GdkEventButton* event, gpointer self) {
    static_cast<GtkTrayIconPeer*>(self)->Notify(event->button, MessageKind::kLButtonUp, MessageKind::kRButtonUp);
    return TRUE;
  }

  // Posted rather than delivered at once: the owner may open a menu or a message box about the
  // click, which it should do once the tray's event is over, as for any other notification.
  void Notify(guint button, MessageKind primary, MessageKind secondary) {
    const MessageKind kind = button == GDK_BUTTON_PRIMARY     ? primary
                             : button == GDK_BUTTON_SECONDARY ? secondary
                                                              : MessageKind::kOther;
    if (kind == MessageKind::kOther) return;
    platform_.PostMessage(ownerHandle_, callbackMessage_, id_, TrayMouseParam(kind));
  }

  Platform& platform_;
  uint64_t ownerHandle_;
  unsigned id_;
  unsigned callbackMessage_;
  GtkStatusIcon* icon_ = nullptr;
};

G_GNUC_END_IGNORE_DEPRECATIONS

}  // namespace

bool GtkPlatform::HasNotificationAreaImpl() const { return NotificationAreaRuns(); }

std::unique_ptr<TrayIconPeer> GtkPlatform::CreateTrayIconPeerImpl(Window& owner, const TrayIconSettings& settings) {
  auto peer = std::make_unique<GtkTrayIconPeer>(*this, owner.GetSafeHandle(), settings);
  // Without a notification area nothing will take the icon now; waiting would only delay the
  // caller. The icon stays ready and docks if a tray starts later.
  if (NotificationAreaRuns()) peer->WaitUntilShown(kDockWaitMs);
  return peer;
}

}  // namespace mc
