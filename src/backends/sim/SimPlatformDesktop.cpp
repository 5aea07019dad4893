// Sim backend, windows on the desktop: work area, frames, system look, bitmap canvases,
// tooltips, shell opens, pointer position and timers, all answered by the SimDesktop.
#include "backends/sim/SimCanvas.h"
#include "backends/sim/SimPlatform.h"
#include "backends/sim/SimToolTipPeer.h"
#include "backends/sim/SimWindowPeer.h"

namespace mc {

// Matches by the window's address and returns null when no peer has it, which callers such as
// SimDesktop::Settle() check.
SimWindowPeer* SimPlatform::PeerOf(const Window& window) const {
  for (SimWindowPeer* peer : peers_) {
    if (&peer->GetWindow() == &window) return peer;
  }
  return nullptr;
}

// These getters ask the desktop on each call, so a change made by the test shows at the next one.
Rect SimPlatform::WorkAreaImpl() const { return desktop_->WorkArea(); }
Size SimPlatform::ScreenSizeImpl() const { return desktop_->ScreenSize(); }
Rect SimPlatform::FrameInsetsImpl(uint32_t style) const { return desktop_->FrameInsets(style); }
Colour SimPlatform::SysColourImpl(SysColour which) const { return desktop_->GetSysColour(which); }
Font SimPlatform::MenuFontImpl() const { return desktop_->MenuFont(); }
FontMetrics SimPlatform::FontMetricsImpl(const Font& font) const { return SimDesktop::MetricsFor(font); }

std::unique_ptr<Canvas> SimPlatform::CreateBitmapCanvasImpl(Bitmap& target) {
  // The canvas keeps a reference to `target`, so the bitmap must outlive it.
  return std::make_unique<SimCanvas>(target);
}

std::unique_ptr<ToolTipPeer> SimPlatform::CreateToolTipPeerImpl(Window& parent) {
  SimDesktop::ToolTipRecord* record = desktop_->NewToolTip(parent);
  // No record means that the test made tooltips fail; the caller gets null instead of a peer.
  if (record == nullptr) return nullptr;
  // The record belongs to the desktop and outlives the peer.
  return std::make_unique<SimToolTipPeer>(*record);
}

bool SimPlatform::ShellOpenImpl(const std::string& addressGbk) { return desktop_->ShellOpen(addressGbk); }
// Never empty here: before any input it holds the desktop's starting point, (-1, -1).
std::optional<Point> SimPlatform::CursorPosImpl() const { return desktop_->CursorPos(); }

bool SimPlatform::SetTimerImpl(Window& window, int id, unsigned ms) { return desktop_->StartTimer(window, id, ms); }
// Stopping a timer that is not running does nothing.
void SimPlatform::KillTimerImpl(Window& window, int id) { desktop_->StopTimer(window, id); }

}  // namespace mc
