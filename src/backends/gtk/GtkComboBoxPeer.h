#pragma once

#include <gtk/gtk.h>

#include <memory>

#include "platform/ComboBoxPeer.h"

namespace mc {

class ComboBox;

// A combo box on the GTK desktop: a closed field (a toggle button showing the chosen entry)
// filling the control's own container, and a list that drops below it, as high as the control's
// rectangle allows and within the work area. The list is a tree view over a list store in
// fixed-height mode, so adding an entry costs the same however many there are, and dropping
// the list down lays out only the rows in sight. (GTK's own combo box makes a menu item for
// every entry, each put in place by walking the items before it, measures every entry to size
// its field, and sizes every item before its menu opens: 45,000 servers froze the window for
// minutes.) The user's choice, by a click or a key, becomes the control's selection.
class GtkComboBoxPeer final : public ComboBoxPeer {
 public:
  // Null when the control has no container here.
  static std::unique_ptr<ComboBoxPeer> Make(ComboBox& control);
  GtkComboBoxPeer(ComboBox& control, GtkWidget* field);
  ~GtkComboBoxPeer() override;

  void ResetContent() override;
  void AddString(const std::string& gbk) override;
  void Select(int index) override;
  void Resize(int width, int height) override;

  // The dropped list's window is named so; tests find it by the name.
  static constexpr const char* kListName = "mc-combo-list";

 private:
  void MakeList();
  void DropDown();
  void CloseUp();
  void RaiseField();
  void Choose(int index);
  void ShowChosen(int index);
  void LetGoOfEntries();
  // Whether the list is down and holds the pointer and keyboard.
  bool Dropped() const { return grabbed_; }

  static void OnToggled(GtkToggleButton* button, gpointer self);
  static void OnFieldUnmapped(GtkWidget*, gpointer self);
  static void OnRowActivated(GtkTreeView*, GtkTreePath* path, GtkTreeViewColumn*, gpointer self);
  static gboolean OnListKey(GtkWidget*, GdkEventKey* event, gpointer self);
  static gboolean OnListPress(GtkWidget* window, GdkEventButton* event, gpointer self);

  ComboBox& control_;
  GtkWidget* field_;           // the closed field: a toggle button
  GtkWidget* label_;           // the chosen entry's text in the field
  GtkListStore* entries_;      // one UTF-8 text per entry
  GtkWidget* list_ = nullptr;  // the dropped list's window, made when first dropped
  GtkWidget* view_ = nullptr;  // its tree view
  GtkWidget* scroller_ = nullptr;
  bool grabbed_ = false;
  bool programChange_ = false;  // the program, not the user, is changing the field
};

}  // namespace mc
