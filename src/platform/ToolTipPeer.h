#pragma once

#include <string>

#include "platform/Geometry.h"
#include "platform/Message.h"

namespace mc {

class Window;

// The backend's side of one tooltip control.
class ToolTipPeer {
 public:
  virtual ~ToolTipPeer() = default;
  // Shows `textGbk` while the pointer rests on `rect` of `tool` (client coordinates).
  virtual bool AddTool(Window& tool, const Rect& rect, const std::string& textGbk) = 0;
  virtual void UpdateTipText(Window& tool, const std::string& textGbk) = 0;
  virtual void Activate(bool active) = 0;
  // A mouse message of a tool, so the tip can show and hide itself without watching the
  // tool's messages on its own.
  virtual void RelayEvent(const Message& msg) = 0;
};

}  // namespace mc
