// GTK backend, combo boxes: the closed field and the dropped list of each control (entries,
// selection, size), and the user's choice.
#include "backends/gtk/GtkComboBoxPeer.h"

#include <algorithm>

#include "backends/gtk/GtkPlatform.h"
#include "backends/gtk/GtkWindowPeer.h"
#include "platform/Codepage.h"
#include "toolkit/ComboBox.h"

namespace mc {

std::unique_ptr<ComboBoxPeer> GtkPlatform::CreateComboBoxPeerImpl(ComboBox& control) {
  return GtkComboBoxPeer::Make(control);
}

namespace {

constexpr const char* kComboClass = "mc-combo";
constexpr int kTextColumn = 0;

// The theme's buttons are as tall as a toolbar's; the window system's closed combo box is one
// line of its dialog's font, and so are the rows of its list. Installed once for the screen,
// for combo boxes of this class and their lists.
void InstallCompactStyle() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider,
                                  ".mc-combo, .mc-combo * { min-height: 0; font-size: 12px; }"
                                  ".mc-combo { padding: 1px 4px; }",
                                  -1, nullptr);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(provider);
}

GdkRectangle ScreenRectOf(GtkWidget* widget) {
  GtkWidget* top = gtk_widget_get_toplevel(widget);
  int x = 0;
  int y = 0;
  gtk_widget_translate_coordinates(widget, top, 0, 0, &x, &y);
  int originX = 0;
  int originY = 0;
  if (GdkWindow* window = gtk_widget_get_window(top)) gdk_window_get_origin(window, &originX, &originY);
  return GdkRectangle{originX + x, originY + y, gtk_widget_get_allocated_width(widget),
                      gtk_widget_get_allocated_height(widget)};
}

GdkRectangle WorkAreaAt(GtkWidget* widget) {
  GdkDisplay* display = gtk_widget_get_display(widget);
  GdkMonitor* monitor = nullptr;
  if (GdkWindow* window = gtk_widget_get_window(widget)) monitor = gdk_display_get_monitor_at_window(display, window);
  if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
  GdkRectangle area{0, 0, 0, 0};
  if (monitor != nullptr) gdk_monitor_get_workarea(monitor, &area);
  return area;
}

}  // namespace

std::unique_ptr<ComboBoxPeer> GtkComboBoxPeer::Make(ComboBox& control) {
  GtkWidget* container = GtkWindowPeer::ChildContainerOf(control);
  if (container == nullptr || !GTK_IS_FIXED(container)) return nullptr;
  InstallCompactStyle();
  GtkWidget* field = gtk_toggle_button_new();
  gtk_style_context_add_class(gtk_widget_get_style_context(field), kComboClass);
  gtk_style_context_add_class(gtk_widget_get_style_context(field), "combo");
  auto peer = std::make_unique<GtkComboBoxPeer>(control, field);
  const Rect& rect = control.GetWindowRect();
  peer->Resize(rect.Width(), rect.Height());
  gtk_fixed_put(GTK_FIXED(container), field, 0, 0);
  gtk_widget_show_all(field);
  return peer;
}

GtkComboBoxPeer::GtkComboBoxPeer(ComboBox& control, GtkWidget* field)
    : control_(control), field_(field), label_(gtk_label_new("")), entries_(gtk_list_store_new(1, G_TYPE_STRING)) {
  g_object_ref_sink(field_);
  // The field keeps its size: a long name ends in an ellipsis.
  gtk_label_set_ellipsize(GTK_LABEL(label_), PANGO_ELLIPSIZE_END);
  gtk_label_set_xalign(GTK_LABEL(label_), 0);
  gtk_widget_set_hexpand(label_, TRUE);
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 2);
  gtk_box_pack_start(GTK_BOX(box), label_, TRUE, TRUE, 0);
  GtkWidget* arrow = gtk_image_new_from_icon_name("pan-down-symbolic", GTK_ICON_SIZE_BUTTON);
  gtk_box_pack_end(GTK_BOX(box), arrow, FALSE, FALSE, 0);
  gtk_container_add(GTK_CONTAINER(field_), box);
  g_signal_connect(field_, "toggled", G_CALLBACK(OnToggled), this);
  g_signal_connect(field_, "unmap", G_CALLBACK(OnFieldUnmapped), this);
}

GtkComboBoxPeer::~GtkComboBoxPeer() {
  CloseUp();
  g_signal_handlers_disconnect_by_data(field_, this);
  if (list_ != nullptr) {
    g_signal_handlers_disconnect_by_data(list_, this);
    g_signal_handlers_disconnect_by_data(view_, this);
    gtk_widget_destroy(list_);
  }
  gtk_widget_destroy(field_);
  g_object_unref(field_);
  g_object_unref(entries_);
}

// The list's window: a pop-up of the combo kind over the field's window, with a frame, a
// vertical scroll bar when the rows do not fit, and rows of one height.
void GtkComboBoxPeer::MakeList() {
  list_ = gtk_window_new(GTK_WINDOW_POPUP);
  gtk_widget_set_name(list_, kListName);
  gtk_window_set_type_hint(GTK_WINDOW(list_), GDK_WINDOW_TYPE_HINT_COMBO);
  gtk_style_context_add_class(gtk_widget_get_style_context(list_), kComboClass);
  GtkWidget* frame = gtk_frame_new(nullptr);
  gtk_frame_set_shadow_type(GTK_FRAME(frame), GTK_SHADOW_ETCHED_IN);
  scroller_ = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller_), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
  gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(scroller_), FALSE);
  view_ = gtk_tree_view_new();
  gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(view_), FALSE);
  gtk_tree_view_set_enable_search(GTK_TREE_VIEW(view_), FALSE);
  gtk_tree_view_set_hover_selection(GTK_TREE_VIEW(view_), TRUE);
  gtk_tree_view_set_activate_on_single_click(GTK_TREE_VIEW(view_), TRUE);
  GtkCellRenderer* text = gtk_cell_renderer_text_new();
  g_object_set(text, "ellipsize", PANGO_ELLIPSIZE_END, nullptr);
  GtkTreeViewColumn* column = gtk_tree_view_column_new_with_attributes("", text, "text", kTextColumn, nullptr);
  gtk_tree_view_column_set_sizing(column, GTK_TREE_VIEW_COLUMN_FIXED);
  gtk_tree_view_column_set_expand(column, TRUE);
  gtk_tree_view_append_column(GTK_TREE_VIEW(view_), column);
  gtk_tree_view_set_fixed_height_mode(GTK_TREE_VIEW(view_), TRUE);
  gtk_container_add(GTK_CONTAINER(scroller_), view_);
  gtk_container_add(GTK_CONTAINER(frame), scroller_);
  gtk_container_add(GTK_CONTAINER(list_), frame);
  gtk_widget_show_all(frame);
  g_signal_connect(view_, "row-activated", G_CALLBACK(OnRowActivated), this);
  g_signal_connect(list_, "key-press-event", G_CALLBACK(OnListKey), this);
  g_signal_connect(list_, "button-press-event", G_CALLBACK(OnListPress), this);
}

// The list drops below the field, as wide as it, as high as its rows need and the control's
// rectangle allows; where the work area ends before that, it goes above the field if there is
// more room there. It takes the pointer and the keyboard until it closes.
void GtkComboBoxPeer::DropDown() {
  if (grabbed_) return;
  GtkWidget* top = gtk_widget_get_toplevel(field_);
  if (!GTK_IS_WINDOW(top) || !gtk_widget_get_mapped(field_)) return RaiseField();
  if (list_ == nullptr) MakeList();
  gtk_window_set_transient_for(GTK_WINDOW(list_), GTK_WINDOW(top));
  gtk_window_group_add_window(gtk_window_get_group(GTK_WINDOW(top)), GTK_WINDOW(list_));
  gtk_window_set_screen(GTK_WINDOW(list_), gtk_widget_get_screen(field_));
  if (gtk_tree_view_get_model(GTK_TREE_VIEW(view_)) == nullptr) {
    gtk_tree_view_set_model(GTK_TREE_VIEW(view_), GTK_TREE_MODEL(entries_));
  }

  const GdkRectangle field = ScreenRectOf(field_);
  const GdkRectangle work = WorkAreaAt(field_);
  const int below = work.y + work.height - (field.y + field.height);
  const int above = field.y - work.y;
  const int allowed = std::max(1, control_.DroppedHeight() - field.height);
  // What the rows need, up to what the control allows. Measuring the tree view's width first
  // makes it find its row height, from its first row, and with it the height of every row.
  gtk_widget_set_size_request(list_, -1, -1);
  gtk_scrolled_window_set_propagate_natural_height(GTK_SCROLLED_WINDOW(scroller_), TRUE);
  gtk_scrolled_window_set_max_content_height(GTK_SCROLLED_WINDOW(scroller_), allowed);
  int viewWidth = 0;
  gtk_widget_get_preferred_width(view_, nullptr, &viewWidth);
  GtkRequisition natural{};
  gtk_widget_get_preferred_size(list_, nullptr, &natural);
  const bool goesAbove = natural.height > below && above > below;
  const int height = std::max(1, std::min({natural.height, allowed, goesAbove ? above : below}));
  gtk_widget_set_size_request(list_, field.width, height);
  gtk_window_resize(GTK_WINDOW(list_), field.width, height);
  gtk_window_move(GTK_WINDOW(list_), field.x, goesAbove ? field.y - height : field.y + field.height);

  // The chosen entry is under the cursor and in sight; with none, the list shows its start.
  GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(view_));
  gtk_tree_selection_unselect_all(selection);
  const int chosen = control_.GetCurSel();
  if (chosen >= 0) {
    GtkTreePath* path = gtk_tree_path_new_from_indices(chosen, -1);
    gtk_tree_view_set_cursor(GTK_TREE_VIEW(view_), path, nullptr, FALSE);
    gtk_tree_view_scroll_to_cell(GTK_TREE_VIEW(view_), path, nullptr, TRUE, 0.5f, 0.0f);
    gtk_tree_path_free(path);
  } else {
    gtk_adjustment_set_value(gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scroller_)), 0);
  }
  gtk_widget_show(list_);
  gtk_widget_grab_focus(view_);

  GdkEvent* trigger = gtk_get_current_event();
  const GdkGrabStatus status =
      gdk_seat_grab(gdk_display_get_default_seat(gtk_widget_get_display(list_)), gtk_widget_get_window(list_),
                    GDK_SEAT_CAPABILITY_ALL, TRUE, nullptr, trigger, nullptr, nullptr);
  if (trigger != nullptr) gdk_event_free(trigger);
  // Without the pointer and the keyboard (another program holds them) nothing could close the
  // list: it does not stay.
  if (status != GDK_GRAB_SUCCESS) {
    gtk_widget_hide(list_);
    return RaiseField();
  }
  gtk_grab_add(list_);
  grabbed_ = true;
}

void GtkComboBoxPeer::CloseUp() {
  if (grabbed_) {
    grabbed_ = false;
    gtk_grab_remove(list_);
    gdk_seat_ungrab(gdk_display_get_default_seat(gtk_widget_get_display(list_)));
  }
  if (list_ != nullptr) gtk_widget_hide(list_);
  RaiseField();
}

// The field shows as not pressed.
void GtkComboBoxPeer::RaiseField() {
  if (!gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(field_))) return;
  programChange_ = true;
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(field_), FALSE);
  programChange_ = false;
}

void GtkComboBoxPeer::Choose(int index) {
  CloseUp();
  ShowChosen(index);
  control_.DispatchSelection(Key(), index);
}

void GtkComboBoxPeer::ShowChosen(int index) {
  GtkTreeIter row;
  gchar* text = nullptr;
  if (index >= 0 && gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(entries_), &row, nullptr, index)) {
    gtk_tree_model_get(GTK_TREE_MODEL(entries_), &row, kTextColumn, &text, -1);
  }
  gtk_label_set_text(GTK_LABEL(label_), text != nullptr ? text : "");
  g_free(text);
}

void GtkComboBoxPeer::ResetContent() {
  CloseUp();
  LetGoOfEntries();
  gtk_list_store_clear(entries_);
  ShowChosen(-1);
}

void GtkComboBoxPeer::AddString(const std::string& gbk) {
  LetGoOfEntries();
  gtk_list_store_insert_with_values(entries_, nullptr, -1, kTextColumn, GbkToUtf8(gbk).c_str(), -1);
}

// A tree view that has been on the screen does work of its own for every row added or taken
// away (for 45,000 rows ten times what the store alone takes): the list lets go of the
// entries before they change, and takes them again when it drops down.
void GtkComboBoxPeer::LetGoOfEntries() {
  if (view_ != nullptr && gtk_tree_view_get_model(GTK_TREE_VIEW(view_)) != nullptr) {
    gtk_tree_view_set_model(GTK_TREE_VIEW(view_), nullptr);
  }
}

void GtkComboBoxPeer::Select(int index) { ShowChosen(index); }

void GtkComboBoxPeer::Resize(int width, int height) {
  gtk_widget_set_size_request(field_, width > 0 ? width : 1, height > 0 ? height : 1);
}

void GtkComboBoxPeer::OnToggled(GtkToggleButton* button, gpointer self) {
  auto* peer = static_cast<GtkComboBoxPeer*>(self);
  if (peer->programChange_) return;
  if (gtk_toggle_button_get_active(button)) {
    peer->DropDown();
  } else {
    peer->CloseUp();
  }
}

// A field that leaves the screen (its bar or window hidden) takes its list with it.
void GtkComboBoxPeer::OnFieldUnmapped(GtkWidget*, gpointer self) { static_cast<GtkComboBoxPeer*>(self)->CloseUp(); }

// A click on a row, or Enter on the row under the cursor.
void GtkComboBoxPeer::OnRowActivated(GtkTreeView*, GtkTreePath* path, GtkTreeViewColumn*, gpointer self) {
  const gint* indices = gtk_tree_path_get_indices(path);
  if (indices != nullptr) static_cast<GtkComboBoxPeer*>(self)->Choose(indices[0]);
}

// Escape, Alt with an arrow key, and F4 close the list without a choice; Enter and the space
// bar choose the row under the cursor. The other keys move through the list.
gboolean GtkComboBoxPeer::OnListKey(GtkWidget*, GdkEventKey* event, gpointer self) {
  auto* peer = static_cast<GtkComboBoxPeer*>(self);
  const bool alt = (event->state & GDK_MOD1_MASK) != 0;
  switch (event->keyval) {
    case GDK_KEY_Escape:
    case GDK_KEY_F4:
    case GDK_KEY_Tab:
    case GDK_KEY_ISO_Left_Tab:
      peer->CloseUp();
      return TRUE;
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
      if (!alt) return FALSE;
      peer->CloseUp();
      return TRUE;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
    case GDK_KEY_space: {
      GtkTreePath* path = nullptr;
      gtk_tree_view_get_cursor(GTK_TREE_VIEW(peer->view_), &path, nullptr);
      if (path == nullptr) {
        peer->CloseUp();
        return TRUE;
      }
      const int index = gtk_tree_path_get_indices(path)[0];
      gtk_tree_path_free(path);
      peer->Choose(index);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// While the list is down, presses anywhere but on it come here: they close it.
gboolean GtkComboBoxPeer::OnListPress(GtkWidget* window, GdkEventButton* event, gpointer self) {
  auto* peer = static_cast<GtkComboBoxPeer*>(self);
  GdkRectangle frame{};
  gdk_window_get_frame_extents(gtk_widget_get_window(window), &frame);
  const bool inside = event->x_root >= frame.x && event->x_root < frame.x + frame.width && event->y_root >= frame.y &&
                      event->y_root < frame.y + frame.height;
  if (inside) return FALSE;
  peer->CloseUp();
  return TRUE;
}

}  // namespace mc
