#pragma once

#include <memory>
#include <string>

#include "platform/Geometry.h"
#include "platform/Message.h"
#include "platform/ToolTipPeer.h"

namespace mc {

class Window;

// A tooltip control. It has no window until Create; the operations do nothing until then.
class ToolTip {
 public:
  ToolTip() = default;
  ~ToolTip();
  ToolTip(const ToolTip&) = delete;
  ToolTip& operator=(const ToolTip&) = delete;

  // Makes the tooltip's window with `parent` as its parent; false when the desktop cannot.
  bool Create(Window& parent);
  bool HasWindow() const { return peer_ != nullptr; }
  bool AddTool(Window& tool, const Rect& rect, const std::string& textGbk);
  void UpdateTipText(Window& tool, const std::string& textGbk);
  void Activate(bool active);
  void RelayEvent(const Message& msg);

 private:
  std::unique_ptr<ToolTipPeer> peer_;
};

}  // namespace mc
