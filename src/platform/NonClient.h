#pragma once

#include <optional>

#include "platform/Cursor.h"
#include "platform/Geometry.h"

namespace mc {

// Which part of a window a screen point lies on, as the window's OnNcHitTest answers. Windows
// without a frame of the desktop's do their own non-client handling through it: the sides and
// corners they report resize them.
enum class HitTest {
  kClient,
  kLeft,
  kRight,
  kTop,
  kTopLeft,
  kTopRight,
  kBottom,
  kBottomLeft,
  kBottomRight,
};

// The edge the desktop's sizing loop moves, in the window system's order (sizing command
// 0xF000 + edge).
enum class SizingEdge { kLeft = 1, kRight, kTop, kTopLeft, kTopRight, kBottom, kBottomLeft, kBottomRight };

// The sizing edge a hit-test answer stands for; nothing for the client area.
constexpr std::optional<SizingEdge> SizingEdgeOf(HitTest hit) {
  switch (hit) {
    case HitTest::kLeft:
      return SizingEdge::kLeft;
    case HitTest::kRight:
      return SizingEdge::kRight;
    case HitTest::kTop:
      return SizingEdge::kTop;
    case HitTest::kTopLeft:
      return SizingEdge::kTopLeft;
    case HitTest::kTopRight:
      return SizingEdge::kTopRight;
    case HitTest::kBottom:
      return SizingEdge::kBottom;
    case HitTest::kBottomLeft:
      return SizingEdge::kBottomLeft;
    case HitTest::kBottomRight:
      return SizingEdge::kBottomRight;
    case HitTest::kClient:
      break;
  }
  return std::nullopt;
}

// The pointer shape over a part of a window's frame: the double arrow of the side or corner,
// the plain arrow over the client area.
constexpr CursorShape SizingCursorOf(HitTest hit) {
  switch (hit) {
    case HitTest::kLeft:
    case HitTest::kRight:
      return CursorShape::kSizeWE;
    case HitTest::kTop:
    case HitTest::kBottom:
      return CursorShape::kSizeNS;
    case HitTest::kTopLeft:
    case HitTest::kBottomRight:
      return CursorShape::kSizeNWSE;
    case HitTest::kTopRight:
    case HitTest::kBottomLeft:
      return CursorShape::kSizeNESW;
    case HitTest::kClient:
      break;
  }
  return CursorShape::kArrow;
}

// `start` with the side or corner `edge` moved by (dx, dy): what a sizing loop proposes.
constexpr Rect DraggedEdge(const Rect& start, SizingEdge edge, int dx, int dy) {
  Rect r = start;
  switch (edge) {
    case SizingEdge::kLeft:
      r.left += dx;
      break;
    case SizingEdge::kRight:
      r.right += dx;
      break;
    case SizingEdge::kTop:
      r.top += dy;
      break;
    case SizingEdge::kTopLeft:
      r.left += dx;
      r.top += dy;
      break;
    case SizingEdge::kTopRight:
      r.right += dx;
      r.top += dy;
      break;
    case SizingEdge::kBottom:
      r.bottom += dy;
      break;
    case SizingEdge::kBottomLeft:
      r.left += dx;
      r.bottom += dy;
      break;
    case SizingEdge::kBottomRight:
      r.right += dx;
      r.bottom += dy;
      break;
  }
  return r;
}

}  // namespace mc
