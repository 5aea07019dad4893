#pragma once

#include <array>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Geometry.h"
#include "platform/NonClient.h"

namespace mc {

struct Configuration;

// The eight pieces of a skinned window's frame, in the order the configuration numbers them
// (edgeImage1 to edgeImage8). The game window and the chat window wear the same pieces.
enum EdgeRole : int {
  kEdgeTopLeft,
  kEdgeTop,  // the title band; its height is the band's
  kEdgeTopRight,
  kEdgeLeft,
  kEdgeRight,
  kEdgeBottomLeft,
  kEdgeBottom,
  kEdgeBottomRight,
  kEdgeCount
};

// Sizes of the pieces; a frame's geometry follows from them alone.
using EdgeSizes = std::array<Size, kEdgeCount>;

struct EdgePieces {
  std::array<Bitmap, kEdgeCount> bitmaps;
  EdgeSizes sizes{};
};

// Cuts each piece once out of the sprite sheet: piece k is the rectangle gamePic(i) with
// i = edgeImage(k). A piece that names no rectangle of the configuration (below 1, beyond
// picCount) is empty, 0 x 0, and so is one too large for a control; every piece is as large as
// the bitmap it got.
EdgePieces CutEdgePieces(const Configuration& config, const Bitmap& sheet);

struct PiecePlacement {
  EdgeRole piece;
  Rect dest;  // each piece is drawn whole, stretched to this
};

// The whole frame of a window of `window` size, in painting order: the top corners before the
// band between them, the sides, then the bottom corners before the bar between them.
// Placements whose rectangle is empty are left out.
std::vector<PiecePlacement> WholeFramePlacements(const EdgeSizes& sizes, Size window);

// The part of the frame under `screen`, first match winning: the four corner zones, then the
// left, right and bottom sides. The top edge and the band are client area.
HitTest FrameHitTest(Point screen, const Rect& window, const EdgeSizes& sizes);

}  // namespace mc
