#pragma once

#include <optional>
#include <string>
#include <vector>

#include "backends/sim/SimCanvas.h"
#include "platform/Bitmap.h"
#include "platform/WindowPeer.h"

namespace mc {

class SimPlatform;
class Window;

// Records what the program asked of one window, paints it into a bitmap of its own when the
// test settles the desktop, and answers hit tests from its layer or colour key.
class SimWindowPeer final : public WindowPeer {
 public:
  struct LayerUpdate {
    Bitmap layer;
    Point origin;
    BlendFunction blend;
  };

  SimWindowPeer(SimPlatform& platform, Window& window) : platform_(platform), window_(window) {}
  ~SimWindowPeer() override;

  Window& GetWindow() const { return window_; }
  int InvalidateCount() const { return invalidations_; }
  const std::vector<ShowState>& ShowHistory() const { return shows_; }
  const std::vector<ZOrder>& ZOrderHistory() const { return zOrders_; }
  uint32_t AppliedStyle() const { return style_; }
  uint32_t AppliedExStyle() const { return exStyle_; }
  CursorShape Cursor() const { return cursor_; }
  int FocusCount() const { return focuses_; }
  int MoveDragCount() const { return moveDrags_; }
  const std::vector<SizingEdge>& ResizeDrags() const { return resizeDrags_; }
  Size MinimumSize() const { return minimumSize_; }
  // Each full-screen request to the desktop, in order.
  const std::vector<bool>& FullScreenRequests() const { return fullScreenRequests_; }
  const std::optional<Bitmap>& Icon() const { return icon_; }

  // Painting: an invalid window is painted by Paint (the desktop's Settle calls it).
  bool PaintPending() const { return dirty_; }
  void Paint();
  int PaintCount() const { return paints_; }
  // The display list of the last paint, and the pixels the window shows now.
  const std::vector<DrawOp>& LastPaint() const { return lastPaint_; }
  const Bitmap& Surface() const { return surface_; }

  // Layered windows.
  int LayerUpdateCount() const { return layerUpdates_; }
  const std::optional<LayerUpdate>& Layer() const { return layer_; }
  std::optional<Colour> ColourKey() const;
  unsigned LayeredFlags() const { return layeredFlags_; }
  uint8_t LayeredAlpha() const { return layeredAlpha_; }

  void ApplyText(const std::string&) override {}
  void ApplyShow(ShowState state) override { shows_.push_back(state); }
  void ApplyRect(const Rect&) override {}
  void Invalidate() override;
  void ApplyStyle(uint32_t style, uint32_t exStyle) override;
  void ApplyZOrder(ZOrder order) override { zOrders_.push_back(order); }
  void ApplyFocus() override { ++focuses_; }
  void ApplyCursor(CursorShape shape) override { cursor_ = shape; }
  void Update() override { Paint(); }
  bool ApplyLayer(const Bitmap& layer, Point screenOrigin, const BlendFunction& blend) override;
  bool ApplyLayeredAttributes(Colour key, uint8_t alpha, unsigned flags) override;
  bool BeginMoveDrag() override;
  bool BeginResizeDrag(SizingEdge edge) override;
  void ApplyMinimumSize(Size size) override { minimumSize_ = size; }
  void ApplyFullScreen(bool fullScreen) override { fullScreenRequests_.push_back(fullScreen); }
  void ApplyIcon(const Bitmap& icon) override { icon_ = icon; }
  bool HitTest(Point client) const override;

 private:
  SimPlatform& platform_;
  Window& window_;
  std::vector<ShowState> shows_;
  std::vector<ZOrder> zOrders_;
  int invalidations_ = 0;
  uint32_t style_ = 0;
  uint32_t exStyle_ = 0;
  CursorShape cursor_ = CursorShape::kArrow;
  int focuses_ = 0;
  int moveDrags_ = 0;
  std::vector<SizingEdge> resizeDrags_;
  Size minimumSize_;
  std::vector<bool> fullScreenRequests_;
  std::optional<Bitmap> icon_;
  bool dirty_ = true;
  int paints_ = 0;
  std::vector<DrawOp> lastPaint_;
  Bitmap surface_;
  int layerUpdates_ = 0;
  std::optional<LayerUpdate> layer_;
  Colour key_;
  uint8_t layeredAlpha_ = 255;
  unsigned layeredFlags_ = 0;
};

}  // namespace mc
