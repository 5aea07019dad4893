#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <optional>

#include "platform/Bitmap.h"
#include "platform/WindowPeer.h"
#include "toolkit/Window.h"

namespace mc {

// One window on the GTK desktop: a GtkWindow for top-level and pop-up windows (RGBA visual,
// painted by the program), a fixed-position area with a GDK window of its own inside the
// parent's for child windows. Layered windows take their shape and input shape from the layer's
// alpha, or from the pixels that are not the colour key.
class GtkWindowPeer final : public WindowPeer {
 public:
  static std::unique_ptr<WindowPeer> Make(Window& window, const WindowParams& params, Window* parent);
  // The GtkWindow that holds `window`, or null when it has no peer here.
  static GtkWindow* ToplevelOf(const Window& window);
  // The container in which children of `window` are placed at their client coordinates
  // (a GtkFixed), or null when it has no peer here.
  static GtkWidget* ChildContainerOf(const Window& window);
  // The widget that is `window` on the desktop, or null.
  static GtkWidget* WidgetOf(const Window& window);
  // The widget inside `control` that takes its keys (a web view), or null to forget it. A
  // window with a page gives that page the keyboard whenever it is shown or activated.
  static void SetPageWidget(const Window& control, GtkWidget* page);

  GtkWindowPeer(Window& window, GtkWidget* widget, GtkWidget* fixed);
  ~GtkWindowPeer() override;

  void ApplyText(const std::string& gbk) override;
  void ApplyShow(ShowState state) override;
  void ApplyRect(const Rect& rect) override;
  void Invalidate() override;
  void ApplyStyle(uint32_t style, uint32_t exStyle) override;
  void ApplyEnabled(bool enabled) override;
  void ApplyZOrder(ZOrder order) override;
  void ApplyFocus() override;
  void ApplyCursor(CursorShape shape) override;
  bool ApplyLayer(const Bitmap& layer, Point screenOrigin, const BlendFunction& blend) override;
  bool ApplyLayeredAttributes(Colour key, uint8_t alpha, unsigned flags) override;
  bool BeginMoveDrag() override;
  bool BeginResizeDrag(SizingEdge edge) override;
  void ApplyMinimumSize(Size size) override;
  void ApplyFullScreen(bool fullScreen) override;
  void ApplyIcon(const Bitmap& icon) override;
  bool HitTest(Point client) const override;

  GtkWidget* Widget() const { return widget_; }
  GtkWidget* Fixed() const { return fixed_; }

 private:
  bool IsTop() const { return GTK_IS_WINDOW(widget_); }
  void ConnectSignals();
  void Paint(cairo_t* cr);
  void UpdateKeyShape(const Bitmap& pixels);
  // The shape of a key-coloured window from its pixels: what is not the key colour, and its
  // visible children. The caller owns the region.
  cairo_region_t* KeyShapeOf(const Bitmap& pixels) const;
  void PrepareKeyShape();
  void SetShape(cairo_region_t* visible, cairo_region_t* input);
  void StoreLayer(const Bitmap& layer);
  void QueueTopLevelDraw();
  void RaiseAmongSiblings();
  void DeliverMouse(MessageKind kind, double xRoot, double yRoot, unsigned flags);
  // The first visible page of this top-level window, or null.
  GtkWidget* PageWidget() const;
  // Gives the keyboard to the window's page when nothing in the window holds it.
  void FocusPageIfUnfocused();
  // The button, root position and time of the event being handled, else of the pointer now.
  void CurrentPress(gint& button, gint& x, gint& y, guint32& time) const;

  static gboolean OnDeleteEvent(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean OnConfigureEvent(GtkWidget*, GdkEventConfigure* event, gpointer self);
  static gboolean OnMapEvent(GtkWidget* widget, GdkEvent*, gpointer self);
  static gboolean OnWindowStateEvent(GtkWidget*, GdkEventWindowState* event, gpointer self);
  static gboolean OnKeyPressEvent(GtkWidget*, GdkEventKey* event, gpointer self);
  static gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer self);
  static gboolean OnButtonPress(GtkWidget*, GdkEventButton* event, gpointer self);
  static gboolean OnButtonRelease(GtkWidget*, GdkEventButton* event, gpointer self);
  static gboolean OnMotion(GtkWidget*, GdkEventMotion* event, gpointer self);
  static gboolean OnLeave(GtkWidget*, GdkEventCrossing* event, gpointer self);
  static gboolean OnFocusIn(GtkWidget*, GdkEventFocus*, gpointer self);
  static gboolean OnFocusOut(GtkWidget*, GdkEventFocus*, gpointer self);
  static void OnRealize(GtkWidget*, gpointer self);

  Window& window_;
  GtkWidget* widget_;  // the GtkWindow, or the child's own GtkFixed
  GtkWidget* fixed_;   // where child windows are placed
  CursorShape cursor_ = CursorShape::kArrow;
  // A window shown from its layer: the picture, kept by the window system, and the part of it
  // that takes the mouse.
  cairo_surface_t* layerSurface_ = nullptr;
  cairo_region_t* layerInput_ = nullptr;
  bool colourKeyed_ = false;
  uint32_t keyArgb_ = 0;
  cairo_region_t* shape_ = nullptr;  // the key-coloured window's shape, as last set
  GtkWidget* page_ = nullptr;        // a control's own widget that takes its keys
};

}  // namespace mc
