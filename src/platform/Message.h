#pragma once

#include <cstdint>

#include "platform/Geometry.h"

namespace mc {

class Window;

// A message on its way to a window, as the message filter sees it before dispatch.
enum class MessageKind {
  kKeyDown,
  kKeyUp,
  kChar,
  kSysKeyDown,
  kLButtonDown,
  kLButtonUp,
  kLButtonDblClk,
  kRButtonDown,
  kRButtonUp,
  kMouseMove,
  kOther
};

// Virtual-key codes that the windows look at.
enum VirtualKey : unsigned {
  kVkReturn = 0x0D,
  kVkShift = 0x10,
  kVkControl = 0x11,
  kVkEscape = 0x1B,
  kVkSpace = 0x20,
  kVkF1 = 0x70,
  kVkF12 = 0x7B,
};

// Key and button state that comes with a mouse message.
enum MouseKeyFlags : unsigned {
  kMkLButton = 0x1,
  kMkRButton = 0x2,
  kMkShift = 0x4,
  kMkControl = 0x8,
};

struct Message {
  MessageKind kind = MessageKind::kOther;
  unsigned key = 0;          // virtual-key code for key messages
  unsigned flags = 0;        // modifier and button state
  Point point;               // client coordinates for mouse messages
  int targetId = 0;          // control id of the window the message is for, 0 for a top-level window
  Window* window = nullptr;  // the window the message is for; null when the sender did not say
};

inline bool IsMouseMessage(MessageKind kind) {
  return kind >= MessageKind::kLButtonDown && kind <= MessageKind::kMouseMove;
}

}  // namespace mc
