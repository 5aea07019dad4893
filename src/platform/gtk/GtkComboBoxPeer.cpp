// GTK backend, combo boxes: the drop-down list of each control (entries, selection, size) and
// the user's choice.
#include "platform/gtk/GtkComboBoxPeer.h"

#include "platform/Codepage.h"
#include "platform/ComboBox.h"
#include "platform/gtk/GtkPlatform.h"
#include "platform/gtk/GtkWindowPeer.h"

namespace mc {

std::unique_ptr<ComboBoxPeer> GtkPlatform::CreateComboBoxPeerImpl(ComboBox& control) {
  return GtkComboBoxPeer::Make(control);
}

namespace {

// Must match the .mc-combo selectors in the style sheet below, or the compact rules stop applying.
constexpr const char* kComboClass = "mc-combo";

// The theme's combo box is as tall as a toolbar's; the window system's closed combo box is one
// line of its dialog's font. Installed once for the screen, for combo boxes of this class.
void InstallCompactStyle() {
  // The flag outlives every combo box, so the first Make installs the rules and later calls return
  // at once instead of stacking another provider on the screen.
  static bool installed = false;
  if (installed) return;
  installed = true;
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider,
                                  ".mc-combo, .mc-combo * { min-height: 0; font-size: 12px; }"
                                  ".mc-combo button { padding: 1px 4px; }",
                                  -1, nullptr);
  // Application priority ranks above the theme's, so these sizes win over the theme's own.
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  // The screen keeps its own reference, so the rules stay in force.
  g_object_unref(provider);
}

}  // namespace

std::unique_ptr<ComboBoxPeer> GtkComboBoxPeer::Make(ComboBox& control) {
  GtkWidget* container = GtkWindowPeer::ChildContainerOf(control);
  if (container == nullptr || !GTK_IS_FIXED(container)) return nullptr;
  InstallCompactStyle();
  GtkWidget* combo = gtk_combo_box_text_new();
  gtk_style_context_add_class(gtk_widget_get_style_context(combo), kComboClass);
  auto peer = std::make_unique<GtkComboBoxPeer>(control, combo);
  const Rect& rect = control.GetWindowRect();
  peer->Resize(rect.Width(), rect.Height());
  // The container is the control's own area, so the list sits at its origin and only the size
  // comes from the rectangle.
  gtk_fixed_put(GTK_FIXED(container), combo, 0, 0);
  gtk_widget_show(combo);
  return peer;
}

GtkComboBoxPeer::GtkComboBoxPeer(ComboBox& control, GtkWidget* combo) : control_(control), combo_(combo) {
  // Takes over the new widget's floating reference, so combo_ stays valid until the destructor
  // even if its container is destroyed first.
  g_object_ref_sink(combo_);
  g_signal_connect(combo_, "changed", G_CALLBACK(OnChanged), this);
}

GtkComboBoxPeer::~GtkComboBoxPeer() {
  // Disconnecting comes first, so that tearing down the list cannot call OnChanged on a peer that
  // is going away.
  g_signal_handlers_disconnect_by_data(combo_, this);
  gtk_widget_destroy(combo_);
  g_object_unref(combo_);
}

void GtkComboBoxPeer::ResetContent() {
  programChange_ = true;
  gtk_combo_box_text_remove_all(GTK_COMBO_BOX_TEXT(combo_));
  programChange_ = false;
}

void GtkComboBoxPeer::AddString(const std::string& gbk) {
  programChange_ = true;
  gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(combo_), GbkToUtf8(gbk).c_str());
  programChange_ = false;
}

void GtkComboBoxPeer::Select(int index) {
  // GTK emits "changed" before gtk_combo_box_set_active returns, so the flag is still set when
  // OnChanged runs and the program's choice is not reported as the user's. An index of -1 clears
  // the selection.
  programChange_ = true;
  gtk_combo_box_set_active(GTK_COMBO_BOX(combo_), index);
  programChange_ = false;
}

void GtkComboBoxPeer::Resize(int width, int height) {
  // GTK reads -1 as "natural size", so sizes below 1 are raised to 1: 0 by 20 becomes 1 by 20.
  gtk_widget_set_size_request(combo_, width > 0 ? width : 1, height > 0 ? height : 1);
}

void GtkComboBoxPeer::OnChanged(GtkComboBox* combo, gpointer self) {
  auto* peer = static_cast<GtkComboBoxPeer*>(self);
  if (peer->programChange_) return;
  peer->control_.DispatchSelection(Key(), gtk_combo_box_get_active(combo));
}

}  // namespace mc
