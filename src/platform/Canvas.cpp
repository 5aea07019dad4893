#include "platform/Canvas.h"

namespace mc {

Colour Canvas::SetTextColour(Colour colour) {
  const Colour previous = textColour_;
  textColour_ = colour;
  return previous;
}

void Canvas::FillRect(const Rect& rect, Colour colour) {
  if (!rect.IsEmpty()) FillRectImpl(rect, colour);
}

void Canvas::CopyBitmap(const Bitmap& source, Point sourceOrigin, const Rect& dest) {
  // Only the part that has source pixels behind it is copied: a bitmap smaller than the
  // rectangle leaves the rest of the rectangle as it was.
  const Rect wanted = Rect::At(sourceOrigin, dest.GetSize());
  const Rect available = wanted.Intersect(Rect{0, 0, source.Width(), source.Height()});
  if (available.IsEmpty()) return;
  const Rect target = available.Offset(dest.left - sourceOrigin.x, dest.top - sourceOrigin.y);
  DrawBitmapImpl(source, available, target, BitmapMode::kCopy);
}

void Canvas::StretchBitmap(const Bitmap& source, const Rect& sourceRect, const Rect& dest, BitmapMode mode) {
  const Rect inside = sourceRect.Intersect(Rect{0, 0, source.Width(), source.Height()});
  if (inside.IsEmpty() || dest.IsEmpty()) return;
  DrawBitmapImpl(source, inside, dest, mode);
}

void Canvas::DrawText(const std::string& gbk, const Rect& rect, unsigned format) {
  if (gbk.empty()) return;
  DrawTextImpl(TextRun{gbk, rect, format, font_, textColour_, backgroundMode_, backgroundColour_});
}

void Canvas::TextOut(Point origin, const std::string& gbk) {
  constexpr int kFar = 1 << 20;
  DrawText(gbk, Rect::At(origin, Size{kFar, kFar}), kTextSingleLine | kTextNoClip);  // saturates far out
}

}  // namespace mc
