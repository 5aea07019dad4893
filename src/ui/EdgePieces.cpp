/*
 * Cuts the pieces of a window frame out of a skin sheet, places them around a window and tells
 * which part of the frame a point hits. Placement and hit test work from piece sizes indexed by
 * edge role, the form in which cutting records them.
 */
#include "ui/EdgePieces.h"

#include "skin/Configuration.h"
#include "skin/SkinImages.h"

namespace mc {
namespace {

Rect At(int left, int top, int width, int height) { return Rect::At(Point{left, top}, Size{width, height}); }

}  // namespace

EdgePieces CutEdgePieces(const Configuration& config, const Bitmap& sheet) {
  EdgePieces pieces;
  for (int k = 0; k < kEdgeCount; ++k) {
    // Picture numbers start at 1; a role beyond the end of the list gets 0, which the next check
    // rejects.
    const int32_t number = k < static_cast<int>(config.edgeImages.size()) ? config.edgeImages[k] : 0;
    // The number has to fit both the declared count and the actual list; otherwise the piece keeps
    // its default bitmap and size.
    if (number < 1 || number > config.picCount || number > static_cast<int32_t>(config.pictures.size())) continue;
    const PictureEntry& rect = config.pictures[static_cast<size_t>(number - 1)];
    pieces.bitmaps[k] = ChargedCutOut(config, sheet, rect.x, rect.y, rect.width, rect.height);
    // Taken from the bitmap, so the size matches what was really cut.
    pieces.sizes[k] = Size{pieces.bitmaps[k].Width(), pieces.bitmaps[k].Height()};
  }
  return pieces;
}

std::vector<PiecePlacement> WholeFramePlacements(const EdgeSizes& s, Size window) {
  const int W = window.cx;
  const int H = window.cy;
  std::vector<PiecePlacement> placements;
  // Empty rectangles are left out, so a piece of zero width or height gets no placement.
  const auto add = [&](EdgeRole piece, Rect dest) {
    if (!dest.IsEmpty()) placements.push_back({piece, dest});
  };
  add(kEdgeTopLeft, At(0, 0, s[kEdgeTopLeft].cx, s[kEdgeTopLeft].cy));
  add(kEdgeTopRight, At(W - s[kEdgeTopRight].cx, 0, s[kEdgeTopRight].cx, s[kEdgeTopRight].cy));
  // Edges fill the space between their corners: with W 100 and corners 30 and 20 wide, the top
  // starts at x 30 and is 50 wide.
  add(kEdgeTop, At(s[kEdgeTopLeft].cx, 0, W - s[kEdgeTopLeft].cx - s[kEdgeTopRight].cx, s[kEdgeTop].cy));
  add(kEdgeLeft, At(0, s[kEdgeTopLeft].cy, s[kEdgeLeft].cx, H - s[kEdgeTopLeft].cy - s[kEdgeBottomLeft].cy));
  add(kEdgeRight, At(W - s[kEdgeRight].cx, s[kEdgeTopRight].cy, s[kEdgeRight].cx,
                     H - s[kEdgeTopRight].cy - s[kEdgeBottomRight].cy));
  add(kEdgeBottomLeft, At(0, H - s[kEdgeBottomLeft].cy, s[kEdgeBottomLeft].cx, s[kEdgeBottomLeft].cy));
  add(kEdgeBottomRight,
      At(W - s[kEdgeBottomRight].cx, H - s[kEdgeBottomRight].cy, s[kEdgeBottomRight].cx, s[kEdgeBottomRight].cy));
  add(kEdgeBottom, At(s[kEdgeBottomLeft].cx, H - s[kEdgeBottom].cy, W - s[kEdgeBottomLeft].cx - s[kEdgeBottomRight].cx,
                      s[kEdgeBottom].cy));
  return placements;
}

// The point and the rectangle share one coordinate system. Corners are tested first, since the
// side strips would otherwise claim them. Bounds are inclusive: with L 0 and a left piece 8 wide,
// x 8 is still kLeft. The top edge has no test, so points between the upper corners normally give
// kClient.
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

}  // namespace mc
