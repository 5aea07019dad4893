#pragma once

#include <string>

#include "platform/BackendKey.h"

namespace mc {

// The backend's side of one combo box: the desktop's drop-down list inside the control's
// window. The control keeps the entries and the selection; the peer shows them and reports the
// user's choice to the control's DispatchSelection.
class ComboBoxPeer : protected Backend {
 public:
  virtual ~ComboBoxPeer() = default;
  virtual void ResetContent() = 0;
  virtual void AddString(const std::string& gbk) = 0;
  // -1 shows no entry as chosen.
  virtual void Select(int index) = 0;
  virtual void Resize(int width, int height) = 0;
};

}  // namespace mc
