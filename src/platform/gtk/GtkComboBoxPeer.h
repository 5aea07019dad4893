#pragma once

#include <gtk/gtk.h>

#include <memory>

#include "platform/ComboBoxPeer.h"

namespace mc {

class ComboBox;

// A combo box's drop-down list: a GtkComboBoxText filling the control's own container. Its
// "changed" signal, when the user caused it, becomes the control's selection.
class GtkComboBoxPeer final : public ComboBoxPeer {
 public:
  // Null when the control has no container here.
  static std::unique_ptr<ComboBoxPeer> Make(ComboBox& control);
  GtkComboBoxPeer(ComboBox& control, GtkWidget* combo);
  ~GtkComboBoxPeer() override;

  void ResetContent() override;
  void AddString(const std::string& gbk) override;
  void Select(int index) override;
  void Resize(int width, int height) override;

 private:
  static void OnChanged(GtkComboBox* combo, gpointer self);

  ComboBox& control_;
  GtkWidget* combo_;
  bool programChange_ = false;  // the program, not the user, is changing the list
};

}  // namespace mc
