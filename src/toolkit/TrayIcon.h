#pragma once

#include <memory>
#include <string>

#include "platform/TrayIconPeer.h"

namespace mc {

class Window;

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
