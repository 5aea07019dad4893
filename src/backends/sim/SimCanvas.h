#pragma once

#include <vector>

#include "platform/Canvas.h"

namespace mc {

// One drawing call as the sim recorded it.
struct DrawOp {
  enum class Kind { kFill, kBitmap, kText };
  Kind kind = Kind::kFill;
  Rect dest;                       // fills and bitmaps
  Colour colour;                   // fills
  const Bitmap* bitmap = nullptr;  // bitmaps: the source, valid while its owner keeps it
  Size bitmapSize;                 // bitmaps: the source's size
  Rect source;                     // bitmaps: the part drawn
  BitmapMode mode = BitmapMode::kCopy;
  TextRun text;  // texts
};

// A canvas that records every call (the display list) and draws fills and bitmaps into a
// bitmap, exactly and without smoothing, so tests can compare pixels. Texts are only recorded.
class SimCanvas final : public Canvas {
 public:
  explicit SimCanvas(Bitmap& target) : target_(target) {}

  const std::vector<DrawOp>& Ops() const { return ops_; }
  std::vector<DrawOp> TakeOps() { return std::move(ops_); }

 protected:
  void FillRectImpl(const Rect& rect, Colour colour) override;
  void DrawBitmapImpl(const Bitmap& source, const Rect& sourceRect, const Rect& dest, BitmapMode mode) override;
  void DrawTextImpl(const TextRun& run) override;

 private:
  Bitmap& target_;
  std::vector<DrawOp> ops_;
};

}  // namespace mc
