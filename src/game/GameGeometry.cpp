#include "game/GameGeometry.h"

#include <algorithm>

#include "skin/Configuration.h"
#include "skin/ControlBounds.h"

namespace mc {
namespace {

Rect At(int left, int top, int width, int height) { return Rect::At(Point{left, top}, Size{width, height}); }

}  // namespace

std::vector<PiecePlacement> FramePlacements(const EdgeSizes& s, Size window, FrameState state) {
  const int W = window.cx;
  const int H = window.cy;
  std::vector<PiecePlacement> placements;
  const auto add = [&](EdgeRole piece, Rect dest) {
    if (!dest.IsEmpty()) placements.push_back({piece, dest});
  };
  switch (state) {
    case FrameState::kFullScreen: break;
    case FrameState::kMaximised: add(kEdgeTop, At(0, 0, W, s[kEdgeTop].cy)); break;
    case FrameState::kRestored:
      add(kEdgeTopLeft, At(0, 0, s[kEdgeTopLeft].cx, s[kEdgeTopLeft].cy));
      add(kEdgeTopRight, At(W - s[kEdgeTopRight].cx, 0, s[kEdgeTopRight].cx, s[kEdgeTopRight].cy));
      add(kEdgeTop, At(s[kEdgeTopLeft].cx, 0, W - s[kEdgeTopLeft].cx - s[kEdgeTopRight].cx, s[kEdgeTop].cy));
      add(kEdgeLeft, At(0, s[kEdgeTopLeft].cy, s[kEdgeLeft].cx, H - s[kEdgeTopLeft].cy - s[kEdgeBottomLeft].cy));
      add(kEdgeRight, At(W - s[kEdgeRight].cx, s[kEdgeTopRight].cy, s[kEdgeRight].cx,
                         H - s[kEdgeTopRight].cy - s[kEdgeBottomRight].cy));
      add(kEdgeBottomLeft, At(0, H - s[kEdgeBottomLeft].cy, s[kEdgeBottomLeft].cx, s[kEdgeBottomLeft].cy));
      add(kEdgeBottomRight, At(W - s[kEdgeBottomRight].cx, H - s[kEdgeBottomRight].cy, s[kEdgeBottomRight].cx,
                               s[kEdgeBottomRight].cy));
      add(kEdgeBottom, At(s[kEdgeBottomLeft].cx, H - s[kEdgeBottom].cy,
                          W - s[kEdgeBottomLeft].cx - s[kEdgeBottomRight].cx, s[kEdgeBottom].cy));
      break;
  }
  return placements;
}

HitTest FrameHitTest(Point p, const Rect& w, const EdgeSizes& s) {
  const int L = w.left, T = w.top, R = w.right, B = w.bottom;
  if (p.x <= L + s[kEdgeTopLeft].cx && p.y <= T + s[kEdgeTopLeft].cy) return HitTest::kTopLeft;
  if (p.x >= R - s[kEdgeTopRight].cx && p.y <= T + s[kEdgeTopRight].cy) return HitTest::kTopRight;
  if (p.x <= L + s[kEdgeBottomLeft].cx && p.y >= B - s[kEdgeBottomLeft].cy) return HitTest::kBottomLeft;
  if (p.x >= R - s[kEdgeBottomRight].cx && p.y >= B - s[kEdgeBottomRight].cy) return HitTest::kBottomRight;
  if (p.x <= L + s[kEdgeLeft].cx) return HitTest::kLeft;
  if (p.x >= R - s[kEdgeRight].cx) return HitTest::kRight;
  if (p.y >= B - s[kEdgeBottom].cy) return HitTest::kBottom;
  return HitTest::kClient;
}

void ClampToMinimum(Rect& proposed, Size minimum) {
  if (proposed.Width() < minimum.cx) proposed.right = SaturatingAdd(proposed.left, minimum.cx);
  if (proposed.Height() < minimum.cy) proposed.bottom = SaturatingAdd(proposed.top, minimum.cy);
}

Rect FirstRestoreRect(const Rect& workArea, int32_t minGameWidth, int32_t minGameHeight) {
  const auto offset = [](int64_t low, int64_t high, int64_t size) {
    const int64_t value = (high - size - low) / 2;  // truncates toward zero
    return static_cast<int>(std::clamp<int64_t>(value, 0, kMaxControlOffset));
  };
  const int x = offset(workArea.left, workArea.right, minGameWidth);
  const int y = offset(workArea.top, workArea.bottom, minGameHeight);
  return ControlRect(x, y, minGameWidth, minGameHeight);
}

Rect TitleButtonRect(const GameButtonEntry& entry, const PictureEntry& picture, int windowWidth, bool maximised,
                     int rightSide) {
  int x = SaturatingAdd(entry.x, windowWidth);
  if (!maximised) x = SaturatingAdd(x, -rightSide);
  return ControlRect(x, entry.y, picture.width, picture.height);
}

Rect BrowserRect(Size window, const EdgeSizes& s, bool maximised) {
  const int band = s[kEdgeTop].cy;
  if (maximised) return At(0, band, window.cx, std::max(0, window.cy - band));
  const int left = s[kEdgeLeft].cx;
  return At(left, band, std::max(0, window.cx - left - s[kEdgeRight].cx),
            std::max(0, window.cy - band - s[kEdgeBottom].cy));
}

Rect FullScreenRect(const Rect& window, const Rect& client, Size screen) {
  return Rect{window.left - client.left, window.top - client.top, window.right - client.right + screen.cx,
              window.bottom - client.bottom + screen.cy};
}

}  // namespace mc
