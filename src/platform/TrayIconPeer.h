#pragma once

#include <cstdint>
#include <string>

#include "platform/Bitmap.h"
#include "platform/Message.h"

namespace mc {

class Window;

// What an icon in the desktop's notification area shows and how it reports.
struct TrayIconSettings {
  unsigned id = 0;               // tells a window's icons apart
  unsigned callbackMessage = 0;  // the message the owner gets for mouse events on the icon
  Bitmap icon;
  std::string tipGbk;  // shown while the pointer rests on the icon
};

// Mouse events on an icon reach its owner as a posted message, OnPostedMessage(callbackMessage,
// icon id, mouse message): these turn the mouse message into the third parameter and back. The
// events reported are the presses and releases of the left and right buttons and the left
// double click.
inline uint64_t TrayMouseParam(MessageKind kind) { return static_cast<uint64_t>(kind); }
inline MessageKind TrayMouseMessage(uint64_t lParam) {
  return lParam <= static_cast<uint64_t>(MessageKind::kOther) ? static_cast<MessageKind>(lParam) : MessageKind::kOther;
}

// The backend's side of one icon in the notification area; the icon goes when it is destroyed.
class TrayIconPeer {
 public:
  virtual ~TrayIconPeer() = default;
  virtual void SetTip(const std::string& tipGbk) = 0;
  // Whether a notification area shows the icon now.
  virtual bool IsShown() const = 0;
};

}  // namespace mc
