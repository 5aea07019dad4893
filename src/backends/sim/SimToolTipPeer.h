#pragma once

#include "backends/sim/SimDesktop.h"
#include "platform/ToolTipPeer.h"

namespace mc {

// Writes what the program asks of a tooltip into its record on the simulated desktop.
class SimToolTipPeer final : public ToolTipPeer {
 public:
  explicit SimToolTipPeer(SimDesktop::ToolTipRecord& record) : record_(record) {}
  ~SimToolTipPeer() override { record_.destroyed = true; }

  bool AddTool(Window& tool, const Rect& rect, const std::string& textGbk) override {
    record_.tools.push_back({&tool, rect, textGbk});
    return true;
  }
  void UpdateTipText(Window& tool, const std::string& textGbk) override {
    for (auto& t : record_.tools) {
      if (t.window == &tool) t.text = textGbk;
    }
  }
  void Activate(bool active) override { record_.active = active; }
  void RelayEvent(const Message& msg) override { record_.relayed.push_back(msg); }

 private:
  SimDesktop::ToolTipRecord& record_;
};

}  // namespace mc
