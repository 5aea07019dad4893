#pragma once

#include <map>
#include <string>

#include "platform/ToolTipPeer.h"

namespace mc {

// A tooltip as GTK shows it: the tool's widget carries the tip text, and GTK watches the
// pointer over it itself, so relayed mouse messages need no handling.
class GtkToolTipPeer final : public ToolTipPeer {
 public:
  ~GtkToolTipPeer() override;

  bool AddTool(Window& tool, const Rect& rect, const std::string& textGbk) override;
  void UpdateTipText(Window& tool, const std::string& textGbk) override;
  void Activate(bool active) override;
  void RelayEvent(const Message&) override {}

 private:
  void Apply(const Window& tool) const;

  std::map<const Window*, std::string> tools_;  // GBK texts
  bool active_ = false;
};

}  // namespace mc
