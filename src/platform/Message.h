#pragma once

#include <cstdint>

#include "platform/Geometry.h"

namespace mc {

// A message on its way to a window, as the message filter sees it before dispatch.
enum class MessageKind { kKeyDown, kKeyUp, kChar, kSysKeyDown, kLButtonDown, kLButtonUp, kMouseMove, kOther };

// Virtual-key codes that the windows look at.
enum VirtualKey : unsigned {
  kVkReturn = 0x0D,
  kVkEscape = 0x1B,
  kVkF1 = 0x70,
  kVkF12 = 0x7B,
};

struct Message {
  MessageKind kind = MessageKind::kOther;
  unsigned key = 0;     // virtual-key code for key messages
  unsigned flags = 0;   // modifier and button state
  Point point;          // client coordinates for mouse messages
  int targetId = 0;     // control id of the window the message is for, 0 for a top-level window
};

}  // namespace mc
