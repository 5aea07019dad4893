#pragma once

#include <memory>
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
