#pragma once

#include <map>
#include <memory>
#include <string>

#include "backends/win32/Win32Api.h"
#include "platform/ToolTipPeer.h"

namespace mc {

// A tooltip control of the system (TOOLTIPS_CLASS) owned by the parent's top-level window. It
// watches the tools' mouse messages itself (subclassing them), so relayed events need nothing.
class Win32ToolTipPeer final : public ToolTipPeer {
 public:
  // Null when the parent has no window here or the control cannot be made.
  static std::unique_ptr<ToolTipPeer> Make(Window& parent);
  explicit Win32ToolTipPeer(HWND tip) : tip_(tip) {}
  ~Win32ToolTipPeer() override;

  bool AddTool(Window& tool, const Rect& rect, const std::string& textGbk) override;
  void UpdateTipText(Window& tool, const std::string& textGbk) override;
  void Activate(bool active) override;
  void RelayEvent(const Message&) override {}

 private:
  HWND tip_;
  // The tools' windows and the numbers they were added under.
  std::map<const Window*, std::pair<HWND, UINT_PTR>> tools_;
  UINT_PTR nextId_ = 1;
};

}  // namespace mc
