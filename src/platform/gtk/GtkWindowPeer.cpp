// GTK window peers: creation, text, show states, geometry, invalidation, and the native events
// that become the Window's handlers (close, move/size, key filtering).
#include "platform/gtk/GtkWindowPeer.h"

#include <gdk/gdkkeysyms.h>

#include <map>

#include "platform/Codepage.h"

namespace mc {
namespace {

// Finds the peer of a window for parent and owner lookups. The pointers do not own: the
// constructor enters each peer and the destructor takes it out.
std::map<const Window*, GtkWindowPeer*>& Peers() {
  static std::map<const Window*, GtkWindowPeer*> peers;
  return peers;
}

// Letters are folded to upper case, so 'a' (0x61) and 'A' both give 0x41, and F5 gives kVkF1 + 4.
// Keys with no mapping give 0.
unsigned VirtualKeyOf(guint keyval) {
  switch (keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter: return kVkReturn;
    case GDK_KEY_Escape: return kVkEscape;
    default: break;
  }
  if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F12) return kVkF1 + (keyval - GDK_KEY_F1);
  if (keyval < 0x80) return static_cast<unsigned>(g_ascii_toupper(static_cast<gchar>(keyval)));
  return 0;
}

}  // namespace

std::unique_ptr<WindowPeer> GtkWindowPeer::Make(Window& window, const WindowSpec& spec, Window* parent) {
  GtkWidget* widget = nullptr;
  GtkWidget* fixed = gtk_fixed_new();
  if (spec.kind == WindowKind::kChild) {
    // A child needs a parent that already has a peer, so parents must be created first. A null
    // parent takes the same way out as an unknown one.
    const auto it = parent != nullptr ? Peers().find(parent) : Peers().end();
    if (it == Peers().end()) {
      // The unused area still has only its floating reference; sinking and then dropping it frees
      // the widget.
      g_object_ref_sink(fixed);
      g_object_unref(fixed);
      return nullptr;
    }
    widget = fixed;
    gtk_widget_set_size_request(widget, spec.rect.Width(), spec.rect.Height());
    gtk_fixed_put(GTK_FIXED(it->second->Fixed()), widget, spec.rect.left, spec.rect.top);
  } else {
    widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_container_add(GTK_CONTAINER(widget), fixed);
    // The inner area is shown at once, so that showing or hiding the window alone decides whether
    // its content is seen.
    gtk_widget_show(fixed);
    gtk_window_set_title(GTK_WINDOW(widget), GbkToUtf8(spec.text).c_str());
    gtk_window_set_default_size(GTK_WINDOW(widget), spec.rect.Width(), spec.rect.Height());
    gtk_window_move(GTK_WINDOW(widget), spec.rect.left, spec.rect.top);
    if (parent != nullptr) {
      // Keeps an owned window above its owner. When the parent is itself a child window, the owner
      // is the GtkWindow around it.
      if (GtkWindow* owner = ToplevelOf(*parent)) gtk_window_set_transient_for(GTK_WINDOW(widget), owner);
    }
  }
  auto peer = std::make_unique<GtkWindowPeer>(window, widget, fixed);
  if (spec.kind != WindowKind::kChild) {
    // The handlers hold the peer's raw address. It stays the same when the unique_ptr is handed to
    // the caller, and the destructor disconnects them.
    g_signal_connect(widget, "delete-event", G_CALLBACK(OnDeleteEvent), peer.get());
    g_signal_connect(widget, "configure-event", G_CALLBACK(OnConfigureEvent), peer.get());
    g_signal_connect(widget, "key-press-event", G_CALLBACK(OnKeyPressEvent), peer.get());
  }
  if (spec.visible) gtk_widget_show(widget);
  return peer;
}

GtkWindow* GtkWindowPeer::ToplevelOf(const Window& window) {
  const auto it = Peers().find(&window);
  if (it == Peers().end()) return nullptr;
  GtkWidget* top = gtk_widget_get_toplevel(it->second->Widget());
  // For a widget that is not inside a window, GTK returns the topmost ancestor, which may be a
  // plain GtkFixed, hence the type check.
  return GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
}

GtkWidget* GtkWindowPeer::ChildContainerOf(const Window& window) {
  const auto it = Peers().find(&window);
  return it != Peers().end() ? it->second->Fixed() : nullptr;
}

GtkWindowPeer::GtkWindowPeer(Window& window, GtkWidget* widget, GtkWidget* fixed)
    : window_(window), widget_(widget), fixed_(fixed) {
  Peers()[&window_] = this;
}

GtkWindowPeer::~GtkWindowPeer() {
  // Leaves the map and drops the signals before the widget is destroyed, so that neither a lookup
  // nor an event during the teardown reaches this peer.
  Peers().erase(&window_);
  g_signal_handlers_disconnect_by_data(widget_, this);
  gtk_widget_destroy(widget_);
}

void GtkWindowPeer::ApplyText(const std::string& gbk) {
  if (GTK_IS_WINDOW(widget_)) gtk_window_set_title(GTK_WINDOW(widget_), GbkToUtf8(gbk).c_str());
}

// A child has no minimised or maximised state: kMinimize leaves it alone, and kMaximize, kRestore
// and kShowNormal just show it. kShow does not undo a maximised state, unlike kShowNormal.
void GtkWindowPeer::ApplyShow(ShowState state) {
  switch (state) {
    case ShowState::kHide: gtk_widget_hide(widget_); break;
    case ShowState::kMinimize:
      if (GTK_IS_WINDOW(widget_)) gtk_window_iconify(GTK_WINDOW(widget_));
      break;
    case ShowState::kMaximize:
      gtk_widget_show(widget_);
      if (GTK_IS_WINDOW(widget_)) gtk_window_maximize(GTK_WINDOW(widget_));
      break;
    case ShowState::kRestore:
    case ShowState::kShowNormal:
      gtk_widget_show(widget_);
      if (GTK_IS_WINDOW(widget_)) {
        gtk_window_deiconify(GTK_WINDOW(widget_));
        gtk_window_unmaximize(GTK_WINDOW(widget_));
      }
      break;
    case ShowState::kShow: gtk_widget_show(widget_); break;
  }
}

void GtkWindowPeer::ApplyRect(const Rect& rect) {
  if (GTK_IS_WINDOW(widget_)) {
    gtk_window_move(GTK_WINDOW(widget_), rect.left, rect.top);
    gtk_window_resize(GTK_WINDOW(widget_), rect.Width(), rect.Height());
  } else {
    gtk_widget_set_size_request(widget_, rect.Width(), rect.Height());
    // A child is moved within its parent's area. GTK_IS_FIXED is false for null, so a widget
    // without a parent only gets its size.
    if (GtkWidget* parent = gtk_widget_get_parent(widget_); GTK_IS_FIXED(parent))
      gtk_fixed_move(GTK_FIXED(parent), widget_, rect.left, rect.top);
  }
}

void GtkWindowPeer::Invalidate() { gtk_widget_queue_draw(widget_); }

gboolean GtkWindowPeer::OnDeleteEvent(GtkWidget*, GdkEvent*, gpointer self) {
  static_cast<GtkWindowPeer*>(self)->window_.DispatchClose();
  return TRUE;  // the window decides; it destroys itself when it wants to go
}

// Turns position and size into edges: a window at 100,50 of 800 by 600 becomes {100, 50, 900,
// 650}. Changes made through ApplyRect can come back here too, not just the user's. Returning
// FALSE lets GTK go on with its own handling of the event.
gboolean GtkWindowPeer::OnConfigureEvent(GtkWidget*, GdkEventConfigure* event, gpointer self) {
  static_cast<GtkWindowPeer*>(self)->window_.DispatchMoved(
      Rect{event->x, event->y, event->x + event->width, event->y + event->height});
  return FALSE;
}

// Offers the key to the window before GTK's widgets see it; TRUE stops it there. Unmapped keys are
// offered too, with key 0, and flags carries GDK's modifier bits unchanged.
gboolean GtkWindowPeer::OnKeyPressEvent(GtkWidget*, GdkEventKey* event, gpointer self) {
  Message msg;
  msg.kind = MessageKind::kKeyDown;
  msg.key = VirtualKeyOf(event->keyval);
  msg.flags = event->state;
  return static_cast<GtkWindowPeer*>(self)->window_.DispatchPreTranslate(msg) ? TRUE : FALSE;
}

}  // namespace mc
