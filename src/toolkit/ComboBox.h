#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ComboBoxPeer.h"
#include "toolkit/Window.h"

namespace mc {

// Combo box kinds in the low word of the style.
enum ComboBoxStyle : uint32_t {
  kComboDropDown = 0x2,
  kComboDropDownList = 0x3,
};

// What a combo box tells its parent with OnCommand.
enum ComboBoxNotification : int { kComboSelectionChanged = 1 };

// The desktop's combo box: a closed field that drops a list of texts down. The program fills
// the list and reads which entry the user chose; the user's choice tells the parent
// (kComboSelectionChanged). Texts are GBK.
class ComboBox : public Window {
 public:
  explicit ComboBox(Platform& platform);
  ~ComboBox() override;

  // `rect` reaches down as far as the list may drop; the window itself is `closedHeight` high.
  // False when the window or its list cannot be made.
  bool Create(uint32_t style, const Rect& rect, Window* parent, int id, int closedHeight);

  // Returns the new entry's index.
  int AddString(const std::string& gbk);
  void ResetContent();
  int GetCount() const { return static_cast<int>(entries_.size()); }
  // -1 when no entry is chosen.
  int GetCurSel() const { return selection_; }
  // -1 chooses none; false (and no change) for an index outside the list.
  bool SetCurSel(int index);
  // The text of entry `index`, empty outside the list.
  std::string GetLBText(int index) const;
  // How far the list drops below the window's top.
  int DroppedHeight() const { return droppedHeight_; }

  // Entry point for backends: the user chose entry `index` in the list.
  void DispatchSelection(BackendKey, int index);

 protected:
  void OnSize(int type, int cx, int cy) override;
  void OnDestroy() override;

 private:
  std::unique_ptr<ComboBoxPeer> listPeer_;
  std::vector<std::string> entries_;
  int selection_ = -1;
  int droppedHeight_ = 0;
};

}  // namespace mc
