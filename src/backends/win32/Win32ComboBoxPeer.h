#pragma once

#include "backends/win32/Win32Api.h"

#include <memory>

#include "platform/ComboBoxPeer.h"

namespace mc {

class ComboBox;

// A combo box on the Windows desktop: the system's drop-down list control (COMBOBOX) filling
// the control's own window, its list dropping as far as the control's rectangle reaches. The
// user's choice becomes the control's selection.
class Win32ComboBoxPeer final : public ComboBoxPeer {
 public:
  // Null when the control has no window here or the list cannot be made.
  static std::unique_ptr<ComboBoxPeer> Make(ComboBox& control);
  Win32ComboBoxPeer(ComboBox& control, HWND list);
  ~Win32ComboBoxPeer() override;

  void ResetContent() override;
  void AddString(const std::string& gbk) override;
  void Select(int index) override;
  void Resize(int width, int height) override;

  // A WM_COMMAND that the control's window got: true when it was a list's choice, now handed on.
  static bool HandleCommand(WPARAM wParam, LPARAM lParam);

 private:
  ComboBox& control_;
  HWND list_;
  HFONT font_ = nullptr;
};

}  // namespace mc
