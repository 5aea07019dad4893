// Sim window peers: recording, painting into a bitmap per window, layers and colour keys.
#include "backends/sim/SimWindowPeer.h"

#include "backends/sim/SimPlatform.h"
#include "toolkit/Window.h"

namespace mc {

// Requests made of the window are kept in members that can be read back, and only Paint turns them
// into pixels. Invalidate marks the window dirty; Paint clears the mark and has the window draw
// into surface_. Once ApplyLayer has stored a layer, Paint draws nothing and HitTest answers from
// the layer's pixels while the window has the layered style.
SimWindowPeer::~SimWindowPeer() { platform_.ForgetPeer(this); }

void SimWindowPeer::Invalidate() {
  ++invalidations_;
  dirty_ = true;
}

void SimWindowPeer::ApplyStyle(uint32_t style, uint32_t exStyle) {
  style_ = style;
  exStyle_ = exStyle;
}

void SimWindowPeer::Paint() {
  if (!dirty_) return;
  // Cleared before the window draws, so that an Invalidate made during the painting leaves another
  // paint due.
  dirty_ = false;
  if (layer_) return;  // a window shown from its layer is not painted
  const Rect client = window_.GetClientRect();
  const bool resized = surface_.Width() != client.Width() || surface_.Height() != client.Height();
  // The new bitmap does not carry the old pixels over, so the window learns of it through
  // `resized`.
  if (resized) surface_ = Bitmap(client.Width(), client.Height());
  SimCanvas canvas(surface_);
  window_.DispatchPaint(Key(), canvas, resized);
  lastPaint_ = canvas.TakeOps();
  ++paints_;
}

std::optional<Colour> SimWindowPeer::ColourKey() const {
  if ((layeredFlags_ & kLayeredColourKey) == 0) return std::nullopt;
  return key_;
}

bool SimWindowPeer::ApplyLayer(const Bitmap& layer, Point screenOrigin, const BlendFunction& blend) {
  layer_ = LayerUpdate{layer, screenOrigin, blend};
  ++layerUpdates_;
  dirty_ = false;
  return true;
}

bool SimWindowPeer::ApplyLayeredAttributes(Colour key, uint8_t alpha, unsigned flags) {
  key_ = key;
  layeredAlpha_ = alpha;
  layeredFlags_ = flags;
  return true;
}

bool SimWindowPeer::BeginMoveDrag() {
  if (!platform_.Desktop().BeginMoveDrag(window_)) return false;
  ++moveDrags_;
  return true;
}

bool SimWindowPeer::BeginResizeDrag(SizingEdge edge) {
  if (!platform_.Desktop().BeginResizeDrag(window_, edge)) return false;
  resizeDrags_.push_back(edge);
  return true;
}

bool SimWindowPeer::HitTest(Point client) const {
  if ((window_.GetExStyle() & kExStyleLayered) == 0) return true;
  if (layer_) {
    const Bitmap& b = layer_->layer;
    if (client.x < 0 || client.y < 0 || client.x >= b.Width() || client.y >= b.Height()) return false;
    return (b.Pixel(client.x, client.y) >> 24) != 0;  // only fully transparent pixels let clicks through
  }
  // Reached only without a layer. The comparison takes in the alpha byte, and a point outside the
  // surface counts as a hit.
  if ((layeredFlags_ & kLayeredColourKey) != 0 && client.x >= 0 && client.y >= 0 && client.x < surface_.Width() &&
      client.y < surface_.Height()) {
    return surface_.Pixel(client.x, client.y) != key_.ToArgb();
  }
  return true;
}

}  // namespace mc
