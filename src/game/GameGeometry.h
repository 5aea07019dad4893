#pragma once

#include <cstdint>
#include <vector>

#include "platform/Geometry.h"
#include "platform/NonClient.h"
#include "ui/EdgePieces.h"

namespace mc {

struct GameButtonEntry;
struct PictureEntry;

// The arithmetic of the game window's frame and display states: where the frame's pieces go,
// which part of the frame resizes, where the children go, and the rectangles of the restored
// and full-screen states. W and H are the window's width and height.

enum class FrameState { kRestored, kMaximised, kFullScreen };

// The pieces in painting order: restored the whole frame (WholeFramePlacements), maximised the
// title band alone across the whole width, full screen nothing. Placements whose rectangle is
// empty are left out.
std::vector<PiecePlacement> FramePlacements(const EdgeSizes& sizes, Size window, FrameState state);

// A proposed rectangle below the minimum grows by its right and bottom edges, whichever edge
// is dragged.
void ClampToMinimum(Rect& proposed, Size minimum);

// The restored rectangle before the user has had one: the minimum game size, centred in the
// work area by its width and height less that size, halved (negative offsets become 0); the
// offsets are screen coordinates, not added to the work area's origin. Sides held to what a
// control may be.
Rect FirstRestoreRect(const Rect& workArea, int32_t minGameWidth, int32_t minGameHeight);

// A configured title-bar button: x counts from the right when negative, and from the inner
// edge of the right frame side unless the window is maximised.
Rect TitleButtonRect(const GameButtonEntry& entry, const PictureEntry& picture, int windowWidth, bool maximised,
                     int rightSide);

// The browser: below the title band, inside the frame's sides and bottom unless maximised.
Rect BrowserRect(Size window, const EdgeSizes& sizes, bool maximised);

// The window rectangle whose client area covers the screen at the origin.
Rect FullScreenRect(const Rect& window, const Rect& clientOnScreen, Size screen);

}  // namespace mc
