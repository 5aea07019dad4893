/*
 * Forwards tooltip operations to a peer obtained from the parent's platform, so Create has to
 * succeed before the other calls have an effect.
 */
#include "toolkit/ToolTip.h"

#include "platform/Platform.h"
#include "toolkit/Window.h"

namespace mc {

ToolTip::~ToolTip() = default;

bool ToolTip::Create(Window& parent) {
  // A repeated call keeps the existing peer and ignores the parent it names.
  if (peer_) return true;
  peer_ = parent.GetPlatform().CreateToolTipPeer(parent);
  return peer_ != nullptr;
}

bool ToolTip::AddTool(Window& tool, const Rect& rect, const std::string& textGbk) {
  return peer_ && peer_->AddTool(tool, rect, textGbk);
}

void ToolTip::UpdateTipText(Window& tool, const std::string& textGbk) {
  if (peer_) peer_->UpdateTipText(tool, textGbk);
}

void ToolTip::Activate(bool active) {
  if (peer_) peer_->Activate(active);
}

void ToolTip::RelayEvent(const Message& msg) {
  if (peer_) peer_->RelayEvent(msg);
}

}  // namespace mc
