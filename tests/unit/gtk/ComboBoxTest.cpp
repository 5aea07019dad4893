// Combo boxes on a real desktop (Xvfb, openbox, a panel): a list of 45,000 entries drops below
// its field within the control's rectangle and the work area, keys and clicks choose an entry
// and tell the parent once, Escape and a click elsewhere close it without a choice, and a list
// filled afresh shows its new entries; near the bottom of the work area the list goes above its
// field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/gtk/GtkComboBoxPeer.h"
#include "backends/gtk/GtkWindowPeer.h"
#include "platform/Codepage.h"
#include "toolkit/ComboBox.h"
#include "toolkit/Dialog.h"
#include "unit/gtk/PrivateDesktop.h"

namespace mc::test {
namespace {

constexpr int kComboId = 1026;
constexpr int kFieldHeight = 24;
constexpr int kDropped = 300;  // the control's rectangle: how far its list may drop

// A window with one combo box, which counts the choices it hears of.
class ComboWindow final : public Dialog {
 public:
  ComboWindow(Platform& platform, const Rect& rect) : Dialog(platform, Params(rect)), combo_(platform) {}
  ~ComboWindow() override { DestroyWindow(); }

  bool Make(const std::vector<std::string>& entriesUtf8) {
    if (!CreateModeless(nullptr)) return false;
    const Rect rect{20, 20, 220, 20 + kDropped};
    if (!combo_.Create(uint32_t{kStyleVisible} | kComboDropDown, rect, this, kComboId, kFieldHeight)) return false;
    for (const std::string& entry : entriesUtf8) combo_.AddString(Utf8ToGbk(entry));
    ShowWindow(ShowState::kShow);
    return true;
  }
  ComboBox& Combo() { return combo_; }
  int Choices() const { return choices_; }
  // Shown where it was put, its field on the screen.
  bool Placed() const {
    GtkWidget* top = gtk_widget_get_toplevel(Field());
    if (!Shown(top)) return false;
    int x = 0;
    int y = 0;
    gdk_window_get_origin(gtk_widget_get_window(top), &x, &y);
    return Point{x, y} == GetWindowRect().TopLeft();
  }
  GtkWidget* Field() const {
    GList* children = gtk_container_get_children(GTK_CONTAINER(GtkWindowPeer::ChildContainerOf(combo_)));
    GtkWidget* field = children != nullptr ? GTK_WIDGET(children->data) : nullptr;
    g_list_free(children);
    return field;
  }

 protected:
  bool OnCommand(int id, int notifyCode) override {
    if (id == kComboId && notifyCode == kComboSelectionChanged) ++choices_;
    return Dialog::OnCommand(id, notifyCode);
  }

 private:
  static WindowParams Params(const Rect& rect) {
    WindowParams params;
    params.text = "mc-combo-test";
    params.rect = rect;
    return params;
  }

  ComboBox combo_;
  int choices_ = 0;
};

// The dropped list's window while it is on the screen, else null.
GtkWidget* DroppedList() {
  GList* windows = gtk_window_list_toplevels();
  GtkWidget* found = nullptr;
  for (GList* item = windows; item != nullptr; item = item->next) {
    GtkWidget* window = GTK_WIDGET(item->data);
    const char* name = gtk_widget_get_name(window);
    if (name != nullptr && std::string(name) == GtkComboBoxPeer::kListName && gtk_widget_get_mapped(window)) {
      found = window;
    }
  }
  g_list_free(windows);
  return found;
}

GtkTreeView* ListView(GtkWidget* list) {
  GtkWidget* frame = gtk_bin_get_child(GTK_BIN(list));
  GtkWidget* scroller = gtk_bin_get_child(GTK_BIN(frame));
  return GTK_TREE_VIEW(gtk_bin_get_child(GTK_BIN(scroller)));
}

int CursorRow(GtkWidget* list) {
  GtkTreePath* path = nullptr;
  gtk_tree_view_get_cursor(ListView(list), &path, nullptr);
  const int row = path != nullptr ? gtk_tree_path_get_indices(path)[0] : -1;
  if (path != nullptr) gtk_tree_path_free(path);
  return row;
}

std::string FieldText(GtkWidget* field) {
  std::string text;
  std::vector<GtkWidget*> pending{field};
  while (!pending.empty()) {
    GtkWidget* widget = pending.back();
    pending.pop_back();
    if (GTK_IS_LABEL(widget)) text += gtk_label_get_text(GTK_LABEL(widget));
    if (GTK_IS_CONTAINER(widget)) {
      GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
      for (GList* item = children; item != nullptr; item = item->next) pending.push_back(GTK_WIDGET(item->data));
      g_list_free(children);
    }
  }
  return text;
}

std::vector<std::string> Servers(int count) {
  std::vector<std::string> names;
  names.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) names.push_back("服务器 " + std::to_string(i) + " 区");
  return names;
}

GtkWidget* DropWithAClick(ComboWindow& window) {
  ClickMiddleOf(window.Field());
  GtkWidget* list = nullptr;
  RunUntil([&] { return (list = DroppedList()) != nullptr; });
  return list;
}

TEST(GtkComboBox, ALongListDropsWithinItsRectangleAndKeysAndClicksChoose) {
  std::string why;
  PrivateDesktop* desktop = PrivateDesktop::Get(&why);
  ASSERT_NE(desktop, nullptr) << why;
  ComboWindow window(desktop->Platform(), Rect{100, 80, 500, 440});
  const std::vector<std::string> servers = Servers(45000);
  ASSERT_TRUE(window.Make(servers));
  window.Combo().SetCurSel(2);
  ASSERT_TRUE(RunUntil([&] { return window.Placed(); }));
  EXPECT_EQ(FieldText(window.Field()), servers[2]);

  // Down below the field, as wide, no lower than the control's rectangle; the chosen entry
  // under the cursor.
  GtkWidget* list = DropWithAClick(window);
  ASSERT_NE(list, nullptr) << "the list did not drop";
  const GdkRectangle field = WidgetOnScreen(window.Field());
  const GdkRectangle dropped = FrameOnScreen(list);
  EXPECT_EQ(dropped.x, field.x);
  EXPECT_EQ(dropped.y, field.y + field.height);
  EXPECT_EQ(dropped.width, field.width);
  EXPECT_LE(dropped.y + dropped.height, field.y + kDropped);
  EXPECT_GT(dropped.height, kDropped / 2) << "as high as the rectangle lets it be";
  EXPECT_TRUE(Inside(dropped, desktop->WorkArea()));
  EXPECT_EQ(CursorRow(list), 2);

  // Two rows down and Enter: one choice, told once, shown in the field.
  PressKey("Down");
  PressKey("Down");
  PressKey("Return");
  EXPECT_TRUE(RunUntil([&] { return DroppedList() == nullptr; }));
  EXPECT_EQ(window.Combo().GetCurSel(), 4);
  EXPECT_EQ(window.Choices(), 1);
  EXPECT_EQ(FieldText(window.Field()), servers[4]);

  // Escape, and a click beside the list, close it without a choice.
  ASSERT_NE(DropWithAClick(window), nullptr);
  PressKey("Down");
  PressKey("Escape");
  EXPECT_TRUE(RunUntil([&] { return DroppedList() == nullptr; }));
  ASSERT_NE(DropWithAClick(window), nullptr);
  ClickMiddleOf(window.Field());  // the field lies beside the list, outside it
  EXPECT_TRUE(RunUntil([&] { return DroppedList() == nullptr; }));
  EXPECT_EQ(window.Combo().GetCurSel(), 4);
  EXPECT_EQ(window.Choices(), 1);

  // A click on the row below the chosen one chooses it.
  ASSERT_NE(list = DropWithAClick(window), nullptr);
  GdkRectangle row{};
  GtkTreePath* path = gtk_tree_path_new_from_indices(5, -1);
  gtk_tree_view_get_cell_area(ListView(list), path, nullptr, &row);
  gtk_tree_path_free(path);
  int x = 0;
  int y = 0;
  gtk_tree_view_convert_bin_window_to_widget_coords(ListView(list), row.x, row.y, &x, &y);
  const GdkRectangle view = WidgetOnScreen(GTK_WIDGET(ListView(list)));
  ASSERT_GT(row.height, 0) << "the row after the chosen one is in sight";
  ClickAt(view.x + view.width / 2, view.y + y + row.height / 2);
  EXPECT_TRUE(RunUntil([&] { return DroppedList() == nullptr; }));
  EXPECT_EQ(window.Combo().GetCurSel(), 5);
  EXPECT_EQ(window.Choices(), 2);

  // Filled afresh, as a second login does, the list shows only the new entries.
  window.Combo().ResetContent();
  for (const std::string& name : Servers(3)) window.Combo().AddString(Utf8ToGbk(name));
  window.Combo().SetCurSel(1);
  ASSERT_NE(list = DropWithAClick(window), nullptr);
  EXPECT_EQ(gtk_tree_model_iter_n_children(gtk_tree_view_get_model(ListView(list)), nullptr), 3);
  EXPECT_EQ(CursorRow(list), 1);
  EXPECT_LT(FrameOnScreen(list).height, kDropped / 2);
  PressKey("Escape");
  EXPECT_TRUE(RunUntil([&] { return DroppedList() == nullptr; }));
}

// A few entries make a list as high as they are; where the work area ends below the field, the
// list opens above it.
TEST(GtkComboBox, AShortListNearTheBottomOfTheWorkAreaOpensAboveItsField) {
  std::string why;
  PrivateDesktop* desktop = PrivateDesktop::Get(&why);
  ASSERT_NE(desktop, nullptr) << why;
  const GdkRectangle work = desktop->WorkArea();
  // A window whose bottom edge is the work area's: the field is 16 pixels above it.
  ComboWindow window(desktop->Platform(), Rect{100, work.y + work.height - 60, 500, work.y + work.height});
  ASSERT_TRUE(window.Make(Servers(3)));
  ASSERT_TRUE(RunUntil([&] { return window.Placed(); }));
  GtkWidget* list = DropWithAClick(window);
  ASSERT_NE(list, nullptr);
  const GdkRectangle field = WidgetOnScreen(window.Field());
  const GdkRectangle dropped = FrameOnScreen(list);
  ASSERT_GT(field.y + field.height + dropped.height, work.y + work.height)
      << "the test needs a list that does not fit below";
  EXPECT_EQ(dropped.y + dropped.height, field.y);
  EXPECT_LT(dropped.height, kDropped - field.height) << "three rows, not the whole rectangle";
  EXPECT_TRUE(Inside(dropped, work));
  PressKey("Escape");
  EXPECT_TRUE(RunUntil([&] { return DroppedList() == nullptr; }));
  EXPECT_EQ(window.Combo().GetCurSel(), -1);
  EXPECT_EQ(window.Choices(), 0);
}

}  // namespace
}  // namespace mc::test
