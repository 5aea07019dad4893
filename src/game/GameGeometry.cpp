/*
 * Works out where the game window, its frame pieces, title buttons and page go, from the sizes
 * passed in and with no state kept between calls. FramePlacements and BrowserRect both take the
 * top edge's height as the title band, so the page starts where the band ends. A change to one
 * must be matched in the other.
 */
#include "game/GameGeometry.h"

#include <algorithm>

#include "skin/Configuration.h"
#include "skin/ControlBounds.h"

namespace mc {
namespace {

Rect At(int left, int top, int width, int height) { return Rect::At(Point{left, top}, Size{width, height}); }

}  // namespace

std::vector<PiecePlacement> FramePlacements(const EdgeSizes& s, Size window, FrameState state) {
  switch (state) {
    case FrameState::kFullScreen:
      break;
    case FrameState::kMaximised: {
      const Rect band = At(0, 0, window.cx, s[kEdgeTop].cy);
      if (!band.IsEmpty()) return {{kEdgeTop, band}};
      break;
    }
    case FrameState::kRestored:
      return WholeFramePlacements(s, window);
  }
  return {};
}

void ClampToMinimum(Rect& proposed, Size minimum) {
  if (proposed.Width() < minimum.cx) proposed.right = SaturatingAdd(proposed.left, minimum.cx);
  if (proposed.Height() < minimum.cy) proposed.bottom = SaturatingAdd(proposed.top, minimum.cy);
}

Rect FirstRestoreRect(const Rect& workArea, int32_t minGameWidth, int32_t minGameHeight) {
  const auto offset = [](int64_t low, int64_t high, int64_t size) {
    // Taken in 64 bits so the subtraction cannot overflow: an area from 100 to 1900 and a size of
    // 1000 give (1900 - 1000 - 100) / 2 = 400.
    const int64_t value = (high - size - low) / 2;  // truncates toward zero
    return static_cast<int>(std::clamp<int64_t>(value, 0, kMaxControlOffset));
  };
  const int x = offset(workArea.left, workArea.right, minGameWidth);
  const int y = offset(workArea.top, workArea.bottom, minGameHeight);
  return ControlRect(x, y, minGameWidth, minGameHeight);
}

Rect TitleButtonRect(const GameButtonEntry& entry, const PictureEntry& picture, int windowWidth, bool maximised,
                     int rightSide) {
  // With x -40, width 1000 and right side 8, the button starts at 960 maximised and 952 restored.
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
  // Each side keeps its frame thickness: window 100 to 900 with client 108 to 892 on a 1920 screen
  // gives -8 to 1928.
  return Rect{window.left - client.left, window.top - client.top, window.right - client.right + screen.cx,
              window.bottom - client.bottom + screen.cy};
}

}  // namespace mc
