#pragma once

#include <cstdint>
#include <memory>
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
  std::string tipGbk;            // shown while the pointer rests on the icon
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

// An icon of a window in the desktop's notification area (the system tray).
class TrayIcon {
 public:
  TrayIcon() = default;
  ~TrayIcon();
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  // Puts the icon into the notification area for `owner`. False when it is there already (it
  // stays as it is) or the desktop cannot make one. Where a notification area runs, it has
  // taken the icon when Add returns, unless it did not within a short wait; IsShown tells.
  bool Add(Window& owner, const TrayIconSettings& settings);
  // Changes the tip of the icon; false when it is not there.
  bool SetTip(const std::string& tipGbk);
  // Takes the icon away; false when it is not there.
  bool Delete();
  bool IsAdded() const { return peer_ != nullptr; }
  // Whether a notification area shows the icon now, so that the user can see and click it.
  // An icon can be added and not shown: the desktop has no notification area running.
  bool IsShown() const { return peer_ != nullptr && peer_->IsShown(); }

 private:
  std::unique_ptr<TrayIconPeer> peer_;
};

}  // namespace mc
