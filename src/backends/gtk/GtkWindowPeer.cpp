// GTK window peers: creation, text, show states, geometry, styles, z-order, focus, cursors,
// painting through cairo, layered windows (per-pixel alpha and colour key as window shapes),
// the move and resize drags, the minimum size, full screen, icons, and the native events that become the Window's
// handlers (close, move/size, minimise/restore, keys, mouse buttons with double clicks, motion, leaving, focus).
#include "backends/gtk/GtkWindowPeer.h"

#include <gdk/gdkkeysyms.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>

#include "backends/gtk/GtkCanvas.h"
#include "backends/gtk/GtkFreeFixed.h"
#include "backends/gtk/GtkPixmapUpload.h"
#include "backends/gtk/GtkShape.h"
#include "backends/gtk/GtkVisual.h"
#include "backends/gtk/GtkWindowManager.h"
#include "platform/Codepage.h"
#include "platform/Platform.h"
#include "platform/Timeline.h"

namespace mc {
namespace {

std::map<const Window*, GtkWindowPeer*>& Peers() {
  static std::map<const Window*, GtkWindowPeer*> peers;
  return peers;
}

unsigned VirtualKeyOf(guint keyval) {
  switch (keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
      return kVkReturn;
    case GDK_KEY_Escape:
      return kVkEscape;
    case GDK_KEY_space:
      return kVkSpace;
    case GDK_KEY_Shift_L:
    case GDK_KEY_Shift_R:
      return kVkShift;
    case GDK_KEY_Control_L:
    case GDK_KEY_Control_R:
      return kVkControl;
    default:
      break;
  }
  if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F12) return kVkF1 + (keyval - GDK_KEY_F1);
  if (keyval < 0x80) return static_cast<unsigned>(g_ascii_toupper(static_cast<gchar>(keyval)));
  return 0;
}

unsigned MouseFlagsOf(guint state) {
  unsigned flags = 0;
  if ((state & GDK_BUTTON1_MASK) != 0) flags |= kMkLButton;
  if ((state & GDK_BUTTON3_MASK) != 0) flags |= kMkRButton;
  if ((state & GDK_SHIFT_MASK) != 0) flags |= kMkShift;
  if ((state & GDK_CONTROL_MASK) != 0) flags |= kMkControl;
  return flags;
}

constexpr int kMouseEvents = GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                             GDK_LEAVE_NOTIFY_MASK | GDK_FOCUS_CHANGE_MASK;

const char* CursorName(CursorShape shape) {
  switch (shape) {
    case CursorShape::kArrow:
      return "default";
    case CursorShape::kHand:
      return "pointer";
    case CursorShape::kWait:
      return "wait";
    case CursorShape::kSizeAll:
      return "move";
    case CursorShape::kSizeWE:
      return "ew-resize";
    case CursorShape::kSizeNS:
      return "ns-resize";
    case CursorShape::kSizeNWSE:
      return "nwse-resize";
    case CursorShape::kSizeNESW:
      return "nesw-resize";
  }
  return "default";
}

// The innermost window whose widget contains `widget`, or null.
Window* WindowContaining(GtkWidget* widget) {
  for (GtkWidget* w = widget; w != nullptr; w = gtk_widget_get_parent(w)) {
    for (const auto& [window, peer] : Peers()) {
      if (peer->Widget() == w || peer->Fixed() == w) return const_cast<Window*>(window);
    }
  }
  return nullptr;
}

}  // namespace

std::unique_ptr<WindowPeer> GtkWindowPeer::Make(Window& window, const WindowParams& params, Window* parent) {
  GtkWidget* widget = nullptr;
  GtkWidget* fixed = params.kind == WindowKind::kChild ? gtk_fixed_new() : FreeFixedNew();
  if (params.kind == WindowKind::kChild) {
    const auto it = parent != nullptr ? Peers().find(parent) : Peers().end();
    if (it == Peers().end()) {
      g_object_ref_sink(fixed);
      g_object_unref(fixed);
      return nullptr;
    }
    widget = fixed;
    // A GDK window of its own: the child gets its own mouse events and paints its own area.
    gtk_widget_set_has_window(widget, TRUE);
    gtk_widget_add_events(widget, kMouseEvents);
    gtk_widget_set_can_focus(widget, TRUE);
    gtk_widget_set_size_request(widget, params.rect.Width(), params.rect.Height());
    gtk_fixed_put(GTK_FIXED(it->second->Fixed()), widget, params.rect.left, params.rect.top);
  } else {
    widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    // The visual must be chosen before the window is realized, and any top-level can become
    // layered later.
    gtk_widget_set_visual(widget, TopLevelVisual(gtk_widget_get_screen(widget)));
    gtk_widget_set_app_paintable(widget, TRUE);
    gtk_widget_add_events(widget, kMouseEvents | GDK_STRUCTURE_MASK);
    gtk_container_add(GTK_CONTAINER(widget), fixed);
    gtk_widget_show(fixed);
    gtk_window_set_title(GTK_WINDOW(widget), GbkToUtf8(params.text).c_str());
    gtk_window_set_default_size(GTK_WINDOW(widget), params.rect.Width() > 0 ? params.rect.Width() : 1,
                                params.rect.Height() > 0 ? params.rect.Height() : 1);
    gtk_window_move(GTK_WINDOW(widget), params.rect.left, params.rect.top);
    if (parent != nullptr) {
      if (GtkWindow* owner = ToplevelOf(*parent)) gtk_window_set_transient_for(GTK_WINDOW(widget), owner);
    }
  }
  auto peer = std::make_unique<GtkWindowPeer>(window, widget, fixed);
  peer->ConnectSignals();
  peer->ApplyStyle(params.style, params.exStyle);
  if (params.visible) gtk_widget_show(widget);
  return peer;
}

GtkWindowPeer::GtkWindowPeer(Window& window, GtkWidget* widget, GtkWidget* fixed)
    : window_(window), widget_(widget), fixed_(fixed) {
  Peers()[&window_] = this;
}

GtkWindowPeer::~GtkWindowPeer() {
  Peers().erase(&window_);
  g_signal_handlers_disconnect_by_data(widget_, this);
  if (shape_ != nullptr) cairo_region_destroy(shape_);
  if (layerSurface_ != nullptr) cairo_surface_destroy(layerSurface_);
  if (layerInput_ != nullptr) cairo_region_destroy(layerInput_);
  if (!IsTop()) QueueTopLevelDraw();
  gtk_widget_destroy(widget_);
}

void GtkWindowPeer::ConnectSignals() {
  g_signal_connect(widget_, "draw", G_CALLBACK(OnDraw), this);
  g_signal_connect(widget_, "button-press-event", G_CALLBACK(OnButtonPress), this);
  g_signal_connect(widget_, "button-release-event", G_CALLBACK(OnButtonRelease), this);
  g_signal_connect(widget_, "motion-notify-event", G_CALLBACK(OnMotion), this);
  g_signal_connect(widget_, "leave-notify-event", G_CALLBACK(OnLeave), this);
  g_signal_connect(widget_, "focus-in-event", G_CALLBACK(OnFocusIn), this);
  g_signal_connect(widget_, "focus-out-event", G_CALLBACK(OnFocusOut), this);
  g_signal_connect(widget_, "realize", G_CALLBACK(OnRealize), this);
  if (IsTop()) {
    g_signal_connect(widget_, "delete-event", G_CALLBACK(OnDeleteEvent), this);
    g_signal_connect(widget_, "configure-event", G_CALLBACK(OnConfigureEvent), this);
    g_signal_connect(widget_, "map-event", G_CALLBACK(OnMapEvent), this);
    g_signal_connect(widget_, "window-state-event", G_CALLBACK(OnWindowStateEvent), this);
    g_signal_connect(widget_, "key-press-event", G_CALLBACK(OnKeyPressEvent), this);
  }
}

GtkWindow* GtkWindowPeer::ToplevelOf(const Window& window) {
  const auto it = Peers().find(&window);
  if (it == Peers().end()) return nullptr;
  GtkWidget* top = gtk_widget_get_toplevel(it->second->Widget());
  return GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
}

GtkWidget* GtkWindowPeer::ChildContainerOf(const Window& window) {
  const auto it = Peers().find(&window);
  return it != Peers().end() ? it->second->Fixed() : nullptr;
}

GtkWidget* GtkWindowPeer::WidgetOf(const Window& window) {
  const auto it = Peers().find(&window);
  return it != Peers().end() ? it->second->Widget() : nullptr;
}

void GtkWindowPeer::QueueTopLevelDraw() {
  // A colour-keyed parent's shape includes its visible children: it is worked out again on
  // the parent's next draw.
  GtkWidget* top = gtk_widget_get_toplevel(widget_);
  if (top != widget_ && GTK_IS_WINDOW(top)) gtk_widget_queue_draw(top);
}

void GtkWindowPeer::ApplyText(const std::string& gbk) {
  if (IsTop()) gtk_window_set_title(GTK_WINDOW(widget_), GbkToUtf8(gbk).c_str());
}

void GtkWindowPeer::ApplyShow(ShowState state) {
  if (IsTop() && colourKeyed_ && shape_ == nullptr && state != ShowState::kHide) PrepareKeyShape();
  const bool wasMapped = gtk_widget_get_mapped(widget_);
  switch (state) {
    case ShowState::kHide:
      gtk_widget_hide(widget_);
      break;
    case ShowState::kMinimize:
      if (IsTop()) gtk_window_iconify(GTK_WINDOW(widget_));
      break;
    case ShowState::kMaximize:
      gtk_widget_show(widget_);
      if (IsTop()) gtk_window_maximize(GTK_WINDOW(widget_));
      break;
    case ShowState::kRestore:
    case ShowState::kShowNormal:
      gtk_widget_show(widget_);
      if (IsTop()) {
        gtk_window_deiconify(GTK_WINDOW(widget_));
        gtk_window_unmaximize(GTK_WINDOW(widget_));
      }
      break;
    case ShowState::kShow:
      gtk_widget_show(widget_);
      break;
  }
  // A window shown again goes where the program put it while it was hidden: GTK maps it where
  // it was, and a window manager places it as it likes.
  if (IsTop() && !wasMapped && state != ShowState::kHide && state != ShowState::kMinimize) {
    ApplyRect(window_.GetWindowRect());
  }
  if (IsTop() && state != ShowState::kHide && state != ShowState::kMinimize) FocusPageIfUnfocused();
  if (!IsTop()) QueueTopLevelDraw();
}

void GtkWindowPeer::ApplyRect(const Rect& rect) {
  if (IsTop()) {
    gtk_window_move(GTK_WINDOW(widget_), rect.left, rect.top);
    // A minimised window reports an empty size; the desktop keeps the real one meanwhile.
    if (rect.Width() > 0 && rect.Height() > 0) gtk_window_resize(GTK_WINDOW(widget_), rect.Width(), rect.Height());
  } else {
    gtk_widget_set_size_request(widget_, rect.Width(), rect.Height());
    if (GtkWidget* parent = gtk_widget_get_parent(widget_); GTK_IS_FIXED(parent))
      gtk_fixed_move(GTK_FIXED(parent), widget_, rect.left, rect.top);
    QueueTopLevelDraw();
  }
}

void GtkWindowPeer::Invalidate() { gtk_widget_queue_draw(widget_); }

void GtkWindowPeer::ApplyStyle(uint32_t style, uint32_t exStyle) {
  if (!IsTop()) return;
  GtkWindow* window = GTK_WINDOW(widget_);
  gtk_window_set_decorated(window, (style & kStyleCaption) == kStyleCaption);
  // Owned windows have no taskbar button of their own unless they ask for one.
  const bool owned = gtk_window_get_transient_for(window) != nullptr;
  gtk_window_set_skip_taskbar_hint(
      window, (owned && (exStyle & kExStyleAppWindow) == 0) || (exStyle & kExStyleToolWindow) != 0);
  gtk_window_set_keep_above(window, (exStyle & kExStyleTopmost) != 0);
}

void GtkWindowPeer::ApplyEnabled(bool enabled) { gtk_widget_set_sensitive(widget_, enabled); }

// A GtkFixed draws its children in the order they were put into it, whatever the order of
// their GDK windows: a child raised above its siblings goes to the end of that order too.
void GtkWindowPeer::RaiseAmongSiblings() {
  GtkWidget* parent = gtk_widget_get_parent(widget_);
  if (!GTK_IS_FIXED(parent)) return;
  GList* children = gtk_container_get_children(GTK_CONTAINER(parent));
  const bool last = g_list_last(children) != nullptr && g_list_last(children)->data == widget_;
  g_list_free(children);
  if (last) return;
  gint x = 0;
  gint y = 0;
  gtk_container_child_get(GTK_CONTAINER(parent), widget_, "x", &x, "y", &y, nullptr);
  g_object_ref(widget_);
  gtk_container_remove(GTK_CONTAINER(parent), widget_);
  gtk_fixed_put(GTK_FIXED(parent), widget_, x, y);
  g_object_unref(widget_);
}

void GtkWindowPeer::ApplyZOrder(ZOrder order) {
  if (!IsTop() && order == ZOrder::kTop) RaiseAmongSiblings();
  GdkWindow* window = gtk_widget_get_window(widget_);
  switch (order) {
    case ZOrder::kTop:
      if (window != nullptr) gdk_window_raise(window);
      break;
    case ZOrder::kBottom:
      if (window != nullptr) gdk_window_lower(window);
      break;
    case ZOrder::kTopmost:
    case ZOrder::kNoTopmost:
      break;  // a style: ApplyStyle keeps the window above
  }
}

void GtkWindowPeer::SetPageWidget(const Window& control, GtkWidget* page) {
  const auto it = Peers().find(&control);
  if (it != Peers().end()) it->second->page_ = page;
}

GtkWidget* GtkWindowPeer::PageWidget() const {
  for (const auto& [window, peer] : Peers()) {
    if (peer->page_ != nullptr && peer != this && gtk_widget_get_visible(peer->widget_) &&
        gtk_widget_get_toplevel(peer->widget_) == widget_) {
      return peer->page_;
    }
  }
  return nullptr;
}

// A window with a page is used as a browser is: keys go to the page, not to whatever control
// was clicked last. Another widget that takes text itself (an entry of a combo box) keeps the
// keyboard the player gave it.
void GtkWindowPeer::FocusPageIfUnfocused() {
  if (!IsTop()) return;
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(widget_));
  if (focus != nullptr && gtk_widget_get_visible(focus) && gtk_widget_is_ancestor(focus, widget_)) {
    const bool control = std::any_of(Peers().begin(), Peers().end(), [&](const auto& entry) {
      return entry.second->widget_ == focus && entry.second != this;
    });
    if (!control) return;  // an entry, a web view: the keyboard is where the player put it
  }
  if (GtkWidget* page = PageWidget()) gtk_window_set_focus(GTK_WINDOW(widget_), page);
}

// Focusing a top-level window activates it, and its page takes the keys. A control of a window
// with a page (a skin button) does not take the keyboard away from that page: the keys go on
// to the game. Elsewhere the control itself takes it.
void GtkWindowPeer::ApplyFocus() {
  if (IsTop()) {
    GtkWindow* window = GTK_WINDOW(widget_);
    if (GtkWidget* page = PageWidget()) {
      gtk_window_set_focus(window, page);
    } else {
      gtk_window_set_focus(window, nullptr);
    }
    if (gtk_widget_get_mapped(widget_)) gtk_window_present_with_time(window, gtk_get_current_event_time());
    return;
  }
  if (page_ != nullptr) {
    gtk_widget_grab_focus(page_);
    return;
  }
  GtkWidget* top = gtk_widget_get_toplevel(widget_);
  const auto owner =
      std::find_if(Peers().begin(), Peers().end(), [&](const auto& entry) { return entry.second->widget_ == top; });
  if (owner != Peers().end()) {
    if (GtkWidget* page = owner->second->PageWidget()) {
      gtk_widget_grab_focus(page);
      return;
    }
  }
  gtk_widget_grab_focus(widget_);
}

void GtkWindowPeer::ApplyCursor(CursorShape shape) {
  cursor_ = shape;
  GdkWindow* window = gtk_widget_get_window(widget_);
  if (window == nullptr) return;  // applied on realize
  GdkCursor* cursor = gdk_cursor_new_from_name(gtk_widget_get_display(widget_), CursorName(shape));
  gdk_window_set_cursor(window, cursor);
  if (cursor != nullptr) g_object_unref(cursor);
}

void GtkWindowPeer::SetShape(cairo_region_t* visible, cairo_region_t* input) {
  gtk_widget_shape_combine_region(widget_, visible);
  gtk_widget_input_shape_combine_region(widget_, input);
}

bool GtkWindowPeer::ApplyLayer(const Bitmap& layer, Point screenOrigin, const BlendFunction&) {
  if (!IsTop()) return false;
  // Fully transparent pixels let the mouse through. Without a compositor the desktop cannot
  // blend, so pixels less than half opaque are cut from the picture; with one they blend.
  cairo_region_t* input = RegionWithAlphaAtLeast(layer, 1);
  const bool composited = gdk_screen_is_composited(gtk_widget_get_screen(widget_));
  cairo_region_t* visible = composited ? nullptr : RegionWithAlphaAtLeast(layer, 128);
  SetShape(visible, input);
  if (layerInput_ != nullptr) cairo_region_destroy(layerInput_);
  layerInput_ = input;
  if (visible != nullptr) cairo_region_destroy(visible);
  StoreLayer(layer);
  gtk_window_move(GTK_WINDOW(widget_), screenOrigin.x, screenOrigin.y);
  if (layer.Width() > 0 && layer.Height() > 0) gtk_window_resize(GTK_WINDOW(widget_), layer.Width(), layer.Height());
  gtk_widget_queue_draw(widget_);
  return true;
}

namespace {

// Paints the picture into `surface` in strips small enough for cairo to send without shared
// memory.
void PaintInStrips(cairo_surface_t* surface, const Bitmap& picture) {
  constexpr int kStripBytes = 32 * 1024;
  cairo_surface_t* pixels = SurfaceOver(picture);
  cairo_t* cr = cairo_create(surface);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, pixels, 0, 0);
  const int rows = std::max(1, kStripBytes / (picture.Width() * 4));
  for (int top = 0; top < picture.Height(); top += rows) {
    cairo_save(cr);
    cairo_rectangle(cr, 0, top, picture.Width(), std::min(rows, picture.Height() - top));
    cairo_clip(cr);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(pixels);
}

}  // namespace

// The layer goes to the window system once, into a surface of the window's own (an X pixmap):
// every exposure is then painted from there, and the client neither keeps the pixels nor sends
// them again. Where no surface of the window system can be had, a copy in memory serves.
void GtkWindowPeer::StoreLayer(const Bitmap& layer) {
  if (layerSurface_ != nullptr) cairo_surface_destroy(layerSurface_);
  layerSurface_ = nullptr;
  const int width = std::max(layer.Width(), 1);
  const int height = std::max(layer.Height(), 1);
  gtk_widget_realize(widget_);
  if (GdkWindow* window = gtk_widget_get_window(widget_)) {
    layerSurface_ = gdk_window_create_similar_surface(window, CAIRO_CONTENT_COLOR_ALPHA, width, height);
    if (cairo_surface_status(layerSurface_) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(layerSurface_);
      layerSurface_ = nullptr;
    }
  }
  if (layerSurface_ == nullptr) layerSurface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (layer.Empty()) return;
  if (!PutIntoPixmap(layerSurface_, layer)) PaintInStrips(layerSurface_, layer);
}

bool GtkWindowPeer::ApplyLayeredAttributes(Colour key, uint8_t alpha, unsigned flags) {
  if (!IsTop()) return false;
  if ((flags & kLayeredColourKey) != 0) {
    colourKeyed_ = true;
    keyArgb_ = key.ToArgb();
  }
  if ((flags & kLayeredAlpha) != 0) gtk_widget_set_opacity(widget_, alpha / 255.0);
  gtk_widget_queue_draw(widget_);
  return true;
}

// The key-coloured pixels of the window's own painting are cut out; its visible children stay.
cairo_region_t* GtkWindowPeer::KeyShapeOf(const Bitmap& pixels) const {
  cairo_region_t* region = RegionWithout(pixels, keyArgb_);
  for (const Window* child : window_.GetPlatform().WindowsOwnedBy(window_)) {
    if (child->GetKind() != WindowKind::kChild || !child->IsWindowVisible()) continue;
    const Rect& r = child->GetWindowRect();
    const cairo_rectangle_int_t rect{r.left, r.top, r.Width(), r.Height()};
    cairo_region_union_rectangle(region, &rect);
  }
  return region;
}

void GtkWindowPeer::UpdateKeyShape(const Bitmap& pixels) {
  cairo_region_t* region = KeyShapeOf(pixels);
  if (shape_ != nullptr && cairo_region_equal(shape_, region)) {
    cairo_region_destroy(region);
    return;
  }
  if (shape_ != nullptr) cairo_region_destroy(shape_);
  shape_ = region;
  SetShape(shape_, shape_);
}

// Before a key-coloured window first shows, it is painted off screen for its shape. Otherwise its
// first paint reaches the screen before the shape that paint finds takes effect, and the window
// flashes up filled with the key colour (seen under Xvfb with GTK 3.24). A window that would show
// nothing at all is left unshaped: GDK paints no part of a window outside its shape, so with an
// empty one no paint would ever come to find the real shape.
void GtkWindowPeer::PrepareKeyShape() {
  const Rect client = window_.GetClientRect();
  if (client.IsEmpty()) return;
  Bitmap pixels(client.Width(), client.Height());
  {
    std::unique_ptr<GtkCanvas> canvas = GtkCanvas::ForBitmap(pixels);
    window_.DispatchPaint(Key(), *canvas, true);
  }
  cairo_region_t* region = KeyShapeOf(pixels);
  if (cairo_region_is_empty(region)) {
    cairo_region_destroy(region);
    return;
  }
  shape_ = region;
  SetShape(shape_, shape_);
}

void GtkWindowPeer::Paint(cairo_t* cr) {
  if (layerSurface_ != nullptr) {
    // The first picture of a layered window on screen is the launcher's: a start-up mark.
    static bool firstLayer = true;
    if (std::exchange(firstLayer, false)) TimelineMark("launcher shown");
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, layerSurface_, 0, 0);
    cairo_paint(cr);
    return;
  }
  if (IsTop() && colourKeyed_) {
    // Painted off screen first, so the key-coloured pixels can be found; then painted again onto
    // the window itself. Handing the off-screen pixels to the window instead would send a
    // picture of the whole window through shared memory, which stays allocated, on every draw.
    {
      Bitmap pixels(gtk_widget_get_allocated_width(widget_), gtk_widget_get_allocated_height(widget_));
      {
        std::unique_ptr<GtkCanvas> canvas = GtkCanvas::ForBitmap(pixels);
        window_.DispatchPaint(Key(), *canvas, true);
      }
      UpdateKeyShape(pixels);
    }
  }
  // GTK hands over a fresh buffer for every draw, so the background is always erased.
  GtkCanvas canvas(cr);
  window_.DispatchPaint(Key(), canvas, true);
}

void GtkWindowPeer::CurrentPress(gint& button, gint& x, gint& y, guint32& time) const {
  button = 1;
  time = GDK_CURRENT_TIME;
  gdouble rootX = 0;
  gdouble rootY = 0;
  GdkEvent* event = gtk_get_current_event();
  guint eventButton = 0;
  if (event != nullptr && gdk_event_get_button(event, &eventButton) &&
      gdk_event_get_root_coords(event, &rootX, &rootY)) {
    button = static_cast<gint>(eventButton);
    time = gdk_event_get_time(event);
    x = static_cast<gint>(rootX);
    y = static_cast<gint>(rootY);
  } else {
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gtk_widget_get_display(widget_)));
    gdk_device_get_position(pointer, nullptr, &x, &y);
  }
  if (event != nullptr) gdk_event_free(event);
}

bool GtkWindowPeer::BeginMoveDrag() {
  if (!IsTop()) return false;
  gint button = 1, x = 0, y = 0;
  guint32 time = GDK_CURRENT_TIME;
  CurrentPress(button, x, y, time);
  gtk_window_begin_move_drag(GTK_WINDOW(widget_), button, x, y, time);
  return true;
}

// The window manager runs the sizing loop, or GDK itself where none runs; either keeps to the
// minimum size of the window's geometry hints.
bool GtkWindowPeer::BeginResizeDrag(SizingEdge edge) {
  if (!IsTop()) return false;
  GdkWindowEdge gdkEdge = GDK_WINDOW_EDGE_EAST;
  switch (edge) {
    case SizingEdge::kLeft:
      gdkEdge = GDK_WINDOW_EDGE_WEST;
      break;
    case SizingEdge::kRight:
      gdkEdge = GDK_WINDOW_EDGE_EAST;
      break;
    case SizingEdge::kTop:
      gdkEdge = GDK_WINDOW_EDGE_NORTH;
      break;
    case SizingEdge::kTopLeft:
      gdkEdge = GDK_WINDOW_EDGE_NORTH_WEST;
      break;
    case SizingEdge::kTopRight:
      gdkEdge = GDK_WINDOW_EDGE_NORTH_EAST;
      break;
    case SizingEdge::kBottom:
      gdkEdge = GDK_WINDOW_EDGE_SOUTH;
      break;
    case SizingEdge::kBottomLeft:
      gdkEdge = GDK_WINDOW_EDGE_SOUTH_WEST;
      break;
    case SizingEdge::kBottomRight:
      gdkEdge = GDK_WINDOW_EDGE_SOUTH_EAST;
      break;
  }
  gint button = 1, x = 0, y = 0;
  guint32 time = GDK_CURRENT_TIME;
  CurrentPress(button, x, y, time);
  gtk_window_begin_resize_drag(GTK_WINDOW(widget_), gdkEdge, button, x, y, time);
  return true;
}

void GtkWindowPeer::ApplyMinimumSize(Size size) {
  if (!IsTop()) return;
  GdkGeometry geometry{};
  geometry.min_width = size.cx > 0 ? size.cx : 1;
  geometry.min_height = size.cy > 0 ? size.cy : 1;
  gtk_window_set_geometry_hints(GTK_WINDOW(widget_), nullptr, &geometry, GDK_HINT_MIN_SIZE);
}

// A window manager keeps panels above ordinary windows: only its full-screen state puts the
// window over them. Without one, the window's rectangle alone covers the screen.
void GtkWindowPeer::ApplyFullScreen(bool fullScreen) {
  if (!IsTop()) return;
  if (!WindowManagerSupports(widget_, "_NET_WM_STATE_FULLSCREEN")) return;
  if (fullScreen) {
    gtk_window_fullscreen(GTK_WINDOW(widget_));
  } else {
    gtk_window_unfullscreen(GTK_WINDOW(widget_));
  }
}

void GtkWindowPeer::ApplyIcon(const Bitmap& icon) {
  if (!IsTop() || icon.Empty()) return;
  cairo_surface_t* surface = SurfaceOver(icon);
  GdkPixbuf* pixbuf = gdk_pixbuf_get_from_surface(surface, 0, 0, icon.Width(), icon.Height());
  cairo_surface_destroy(surface);
  if (pixbuf == nullptr) return;
  gtk_window_set_icon(GTK_WINDOW(widget_), pixbuf);
  g_object_unref(pixbuf);
}

bool GtkWindowPeer::HitTest(Point client) const {
  if (layerInput_ != nullptr) return cairo_region_contains_point(layerInput_, client.x, client.y);
  if (colourKeyed_ && shape_ != nullptr) return cairo_region_contains_point(shape_, client.x, client.y);
  return true;
}

// Mouse input goes to the window holding the capture, in its client coordinates, else here.
void GtkWindowPeer::DeliverMouse(MessageKind kind, double xRoot, double yRoot, unsigned flags) {
  Window* target = window_.GetPlatform().GetCapture();
  if (target == nullptr) target = &window_;
  const GtkWidget* targetWidget = WidgetOf(*target);
  GdkWindow* native = targetWidget != nullptr ? gtk_widget_get_window(const_cast<GtkWidget*>(targetWidget)) : nullptr;
  if (native == nullptr) return;
  gint originX = 0;
  gint originY = 0;
  if (target->GetKind() == WindowKind::kChild) {
    gdk_window_get_origin(native, &originX, &originY);
  } else {
    // A top-level window's client points count from where the program put it. While the window
    // moves, the desktop reports its position late; a drag that follows the pointer by client
    // points would overshoot and shake.
    originX = target->GetWindowRect().left;
    originY = target->GetWindowRect().top;
  }
  Message msg;
  msg.kind = kind;
  msg.flags = flags;
  msg.point = Point{static_cast<int>(xRoot) - originX, static_cast<int>(yRoot) - originY};
  msg.targetId = target->GetDlgCtrlID();
  msg.window = target;
  target->DispatchInput(Key(), msg);
}

gboolean GtkWindowPeer::OnButtonPress(GtkWidget*, GdkEventButton* event, gpointer self) {
  // GTK's own double-press events follow a plain press of the same click; the platform
  // recognises double clicks from the plain presses alone.
  if (event->type != GDK_BUTTON_PRESS) return TRUE;
  if (event->button != 1 && event->button != 3) return FALSE;
  auto* peer = static_cast<GtkWindowPeer*>(self);
  if (event->button == 3) {
    peer->DeliverMouse(MessageKind::kRButtonDown, event->x_root, event->y_root,
                       MouseFlagsOf(event->state) | kMkRButton);
    return TRUE;
  }
  Window* target = peer->window_.GetPlatform().GetCapture();
  if (target == nullptr) target = &peer->window_;
  const MessageKind kind = peer->window_.GetPlatform().LeftPressMessage(
      Key(), *target, event->time, Point{static_cast<int>(event->x_root), static_cast<int>(event->y_root)});
  peer->DeliverMouse(kind, event->x_root, event->y_root, MouseFlagsOf(event->state) | kMkLButton);
  return TRUE;
}

gboolean GtkWindowPeer::OnButtonRelease(GtkWidget*, GdkEventButton* event, gpointer self) {
  if (event->button != 1 && event->button != 3) return FALSE;
  const unsigned flags = MouseFlagsOf(event->state) & ~(event->button == 1 ? kMkLButton : kMkRButton);
  static_cast<GtkWindowPeer*>(self)->DeliverMouse(
      event->button == 1 ? MessageKind::kLButtonUp : MessageKind::kRButtonUp, event->x_root, event->y_root, flags);
  return TRUE;
}

gboolean GtkWindowPeer::OnMotion(GtkWidget*, GdkEventMotion* event, gpointer self) {
  static_cast<GtkWindowPeer*>(self)->DeliverMouse(MessageKind::kMouseMove, event->x_root, event->y_root,
                                                  MouseFlagsOf(event->state));
  return TRUE;
}

gboolean GtkWindowPeer::OnLeave(GtkWidget*, GdkEventCrossing* event, gpointer self) {
  // GTK's own grabs and state changes are not the pointer leaving.
  if (event->mode == GDK_CROSSING_GTK_GRAB || event->mode == GDK_CROSSING_GTK_UNGRAB ||
      event->mode == GDK_CROSSING_STATE_CHANGED) {
    return FALSE;
  }
  static_cast<GtkWindowPeer*>(self)->window_.DispatchMouseLeave(Key());
  return FALSE;
}

gboolean GtkWindowPeer::OnFocusIn(GtkWidget*, GdkEventFocus*, gpointer self) {
  auto* peer = static_cast<GtkWindowPeer*>(self);
  peer->FocusPageIfUnfocused();
  Platform& platform = peer->window_.GetPlatform();
  if (!peer->IsTop() || platform.GetFocus() == nullptr) platform.SetFocus(&peer->window_);
  return FALSE;
}

gboolean GtkWindowPeer::OnFocusOut(GtkWidget*, GdkEventFocus*, gpointer self) {
  auto* peer = static_cast<GtkWindowPeer*>(self);
  peer->window_.GetPlatform().NotifyFocusLost(peer->window_);
  return FALSE;
}

void GtkWindowPeer::OnRealize(GtkWidget*, gpointer self) {
  auto* peer = static_cast<GtkWindowPeer*>(self);
  if (peer->cursor_ != CursorShape::kArrow) peer->ApplyCursor(peer->cursor_);
}

gboolean GtkWindowPeer::OnDraw(GtkWidget*, cairo_t* cr, gpointer self) {
  static_cast<GtkWindowPeer*>(self)->Paint(cr);
  return FALSE;  // the container draws the children over it
}

gboolean GtkWindowPeer::OnDeleteEvent(GtkWidget*, GdkEvent*, gpointer self) {
  static_cast<GtkWindowPeer*>(self)->window_.DispatchClose(Key());
  return TRUE;  // the window decides; it destroys itself when it wants to go
}

gboolean GtkWindowPeer::OnConfigureEvent(GtkWidget*, GdkEventConfigure* event, gpointer self) {
  auto* peer = static_cast<GtkWindowPeer*>(self);
  if (peer->window_.IsIconic()) return FALSE;
  peer->window_.DispatchMoved(Key(), Rect{event->x, event->y, event->x + event->width, event->y + event->height});
  return FALSE;
}

// GTK reports no configure event for a window while it is unmapped, so a size the desktop gave
// a hidden window (a resize made just before hiding it, applied once it was unmapped) would stay
// unknown to the window. It is read again when the window comes back.
gboolean GtkWindowPeer::OnMapEvent(GtkWidget* widget, GdkEvent*, gpointer self) {
  auto* peer = static_cast<GtkWindowPeer*>(self);
  GdkWindow* window = gtk_widget_get_window(widget);
  if (window == nullptr || peer->window_.IsIconic()) return FALSE;
  const Size size{gdk_window_get_width(window), gdk_window_get_height(window)};
  if (size == peer->window_.GetWindowRect().GetSize()) return FALSE;
  int x = 0;
  int y = 0;
  gdk_window_get_origin(window, &x, &y);
  peer->window_.DispatchMoved(Key(), Rect::At(Point{x, y}, size));
  return FALSE;
}

gboolean GtkWindowPeer::OnWindowStateEvent(GtkWidget*, GdkEventWindowState* event, gpointer self) {
  auto* peer = static_cast<GtkWindowPeer*>(self);
  if ((event->changed_mask & (GDK_WINDOW_STATE_ICONIFIED | GDK_WINDOW_STATE_MAXIMIZED)) == 0) return FALSE;
  const GdkWindowState state = event->new_window_state;
  if ((state & GDK_WINDOW_STATE_WITHDRAWN) != 0) return FALSE;
  if ((state & GDK_WINDOW_STATE_ICONIFIED) != 0) {
    peer->window_.DispatchShowState(Key(), ShowState::kMinimize);
  } else {
    peer->window_.DispatchShowState(
        Key(), (state & GDK_WINDOW_STATE_MAXIMIZED) != 0 ? ShowState::kMaximize : ShowState::kShowNormal);
  }
  return FALSE;
}

// Keys go to the window with the focus when it lies in this window, else to this window; the
// message filters decide first whether the key goes on to the focused widget.
gboolean GtkWindowPeer::OnKeyPressEvent(GtkWidget*, GdkEventKey* event, gpointer self) {
  auto* peer = static_cast<GtkWindowPeer*>(self);
  Window* target = peer->window_.GetPlatform().GetFocus();
  // A widget of a control's own (a web view) may hold the keyboard focus without the window
  // model knowing: the key is then for the control that contains it.
  if (GTK_IS_WINDOW(peer->widget_)) {
    if (Window* holder = WindowContaining(gtk_window_get_focus(GTK_WINDOW(peer->widget_)))) target = holder;
  }
  if (target == nullptr || target->GetTopLevel() != &peer->window_) target = &peer->window_;
  Message msg;
  msg.kind = MessageKind::kKeyDown;
  msg.key = VirtualKeyOf(event->keyval);
  msg.flags = MouseFlagsOf(event->state);  // Shift and Ctrl as the windows test them
  msg.targetId = target->GetDlgCtrlID();
  msg.window = target;
  return target->DispatchInput(Key(), msg) ? TRUE : FALSE;
}

}  // namespace mc
