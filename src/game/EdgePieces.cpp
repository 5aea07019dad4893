/*
 * Turns the configured edge image numbers into bitmaps and matching sizes, slot by slot, leaving a
 * slot at its default when its number is absent or out of range.
 */
#include "game/EdgePieces.h"

#include "skin/Configuration.h"
#include "skin/SkinImages.h"

namespace mc {

EdgePieces CutEdgePieces(const Configuration& config, const Bitmap& sheet) {
  EdgePieces pieces;
  for (int k = 0; k < kEdgeCount; ++k) {
    const int32_t number = k < static_cast<int>(config.edgeImages.size()) ? config.edgeImages[k] : 0;
    // The vector's own size is checked too, so number - 1 stays a valid index when picCount
    // exceeds the stored pictures.
    if (number < 1 || number > config.picCount || number > static_cast<int32_t>(config.pictures.size())) continue;
    const PictureEntry& rect = config.pictures[static_cast<size_t>(number - 1)];
    pieces.bitmaps[k] = ChargedCutOut(config, sheet, rect.x, rect.y, rect.width, rect.height);
    pieces.sizes[k] = Size{pieces.bitmaps[k].Width(), pieces.bitmaps[k].Height()};
  }
  return pieces;
}

}  // namespace mc
