#pragma once

#include <array>

#include "platform/Bitmap.h"
#include "platform/Geometry.h"

namespace mc {

struct Configuration;

// The eight pieces of the game window's frame, in the order the configuration numbers them
// (edgeImage1 to edgeImage8).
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

// Sizes of the pieces; the frame's geometry follows from them alone.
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

}  // namespace mc
