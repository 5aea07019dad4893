#pragma once

#include <gtk/gtk.h>

#include <memory>

#include "platform/Window.h"
#include "platform/WindowPeer.h"

namespace mc {

// One window on the GTK desktop: a GtkWindow for top-level and pop-up windows, a fixed-position
// area inside the parent's for child windows.
class GtkWindowPeer final : public WindowPeer {
 public:
  static std::unique_ptr<WindowPeer> Make(Window& window, const WindowSpec& spec, Window* parent);
  // The GtkWindow that holds `window`, or null when it has no peer here.
  static GtkWindow* ToplevelOf(const Window& window);
  // The container in which children of `window` are placed at their client coordinates
  // (a GtkFixed), or null when it has no peer here.
  static GtkWidget* ChildContainerOf(const Window& window);

  GtkWindowPeer(Window& window, GtkWidget* widget, GtkWidget* fixed);
  ~GtkWindowPeer() override;

  void ApplyText(const std::string& gbk) override;
  void ApplyShow(ShowState state) override;
  void ApplyRect(const Rect& rect) override;
  void Invalidate() override;

  GtkWidget* Widget() const { return widget_; }
  GtkWidget* Fixed() const { return fixed_; }

 private:
  static gboolean OnDeleteEvent(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean OnConfigureEvent(GtkWidget*, GdkEventConfigure* event, gpointer self);
  static gboolean OnKeyPressEvent(GtkWidget*, GdkEventKey* event, gpointer self);

  Window& window_;
  GtkWidget* widget_;  // the GtkWindow, or the child's own GtkFixed
  GtkWidget* fixed_;   // where child windows are placed
};

}  // namespace mc
