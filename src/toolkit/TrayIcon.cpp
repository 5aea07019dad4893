#include "toolkit/TrayIcon.h"

#include "platform/Platform.h"
#include "toolkit/Window.h"

namespace mc {

TrayIcon::~TrayIcon() = default;

bool TrayIcon::Add(Window& owner, const TrayIconSettings& settings) {
  // The notification area keeps one icon per owner and id, as the window system's does.
  if (peer_ || !owner.IsCreated()) return false;
  peer_ = owner.GetPlatform().CreateTrayIconPeer(owner, settings);
  return peer_ != nullptr;
}

bool TrayIcon::SetTip(const std::string& tipGbk) {
  if (!peer_) return false;
  peer_->SetTip(tipGbk);
  return true;
}

bool TrayIcon::Delete() {
  if (!peer_) return false;
  peer_.reset();
  return true;
}

}  // namespace mc
