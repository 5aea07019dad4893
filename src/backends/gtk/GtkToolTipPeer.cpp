// GTK backend, tooltips: tip texts on the tools' widgets.
#include "backends/gtk/GtkToolTipPeer.h"

#include "backends/gtk/GtkWindowPeer.h"
#include "platform/Codepage.h"

namespace mc {

GtkToolTipPeer::~GtkToolTipPeer() {
  active_ = false;
  for (const auto& [tool, text] : tools_) Apply(*tool);
}

bool GtkToolTipPeer::AddTool(Window& tool, const Rect&, const std::string& textGbk) {
  if (GtkWindowPeer::WidgetOf(tool) == nullptr) return false;
  tools_[&tool] = textGbk;
  Apply(tool);
  return true;
}

void GtkToolTipPeer::UpdateTipText(Window& tool, const std::string& textGbk) {
  const auto it = tools_.find(&tool);
  if (it == tools_.end()) return;
  it->second = textGbk;
  Apply(tool);
}

void GtkToolTipPeer::Activate(bool active) {
  active_ = active;
  for (const auto& [tool, text] : tools_) Apply(*tool);
}

// The tool's window may have gone meanwhile: then there is nothing to set.
void GtkToolTipPeer::Apply(const Window& tool) const {
  GtkWidget* widget = GtkWindowPeer::WidgetOf(tool);
  if (widget == nullptr) return;
  const auto it = tools_.find(&tool);
  if (active_ && it != tools_.end() && !it->second.empty()) {
    gtk_widget_set_tooltip_text(widget, GbkToUtf8(it->second).c_str());
  } else {
    gtk_widget_set_tooltip_text(widget, nullptr);
  }
}

}  // namespace mc
