#pragma once

#include <string>
#include <vector>

#include "platform/ComboBoxPeer.h"

namespace mc {

class ComboBox;
class SimPlatform;

// A combo box's drop-down list for tests: shows what the program put in it, and plays the user
// who picks an entry.
class SimComboBoxPeer final : public ComboBoxPeer {
 public:
  SimComboBoxPeer(SimPlatform& platform, ComboBox& control) : platform_(platform), control_(control) {}
  ~SimComboBoxPeer() override;

  ComboBox& Control() const { return control_; }
  const std::vector<std::string>& Shown() const { return shown_; }
  int ShownSelection() const { return selection_; }
  // The user picks entry `index` from the dropped list.
  void Choose(int index);

  void ResetContent() override;
  void AddString(const std::string& gbk) override { shown_.push_back(gbk); }
  void Select(int index) override { selection_ = index; }
  void Resize(int, int) override {}

 private:
  SimPlatform& platform_;
  ComboBox& control_;
  std::vector<std::string> shown_;
  int selection_ = -1;
};

}  // namespace mc
