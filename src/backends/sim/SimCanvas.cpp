// Sim painting: the display list of every canvas, and exact pixels for fills and bitmaps.
#include "backends/sim/SimCanvas.h"

namespace mc {
namespace {

// Source-over for premultiplied pixels.
uint32_t Over(uint32_t src, uint32_t dst) {
  // Worked example: 0x80800000 over 0xFFFFFFFF has inverse 127, so blue becomes 0 + (255 * 127 +
  // 127) / 255 = 127 and red 128 + 127 = 255, giving 0xFFFF7F7F.
  const uint32_t inverse = 255 - (src >> 24);
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t s = (src >> shift) & 0xFF;
    const uint32_t d = (dst >> shift) & 0xFF;
    const uint32_t c = s + (d * inverse + 127) / 255;
    // A source channel larger than its alpha can push the sum past 255; the cap keeps it from
    // spilling into the next channel.
    out |= (c > 255 ? 255 : c) << shift;
  }
  return out;
}

}  // namespace

void SimCanvas::FillRectImpl(const Rect& rect, Colour colour) {
  // The list keeps the rectangle as asked, before clipping. The pixels below are replaced, not
  // blended, whatever the colour's alpha.
  ops_.push_back(DrawOp{DrawOp::Kind::kFill, rect, colour});
  const Rect clipped = rect.Intersect(Rect{0, 0, target_.Width(), target_.Height()});
  for (int y = clipped.top; y < clipped.bottom; ++y) {
    for (int x = clipped.left; x < clipped.right; ++x) target_.SetPixel(x, y, colour.ToArgb());
  }
}

void SimCanvas::DrawBitmapImpl(const Bitmap& source, const Rect& sourceRect, const Rect& dest, BitmapMode mode) {
  DrawOp op;
  op.kind = DrawOp::Kind::kBitmap;
  op.dest = dest;
  // Only the address is kept, so the entry does not keep the bitmap alive; its size is copied
  // beside it.
  op.bitmap = &source;
  op.bitmapSize = Size{source.Width(), source.Height()};
  op.source = sourceRect;
  op.mode = mode;
  ops_.push_back(op);
  // Nearest pixel: each target pixel takes the source pixel its centre falls on.
  const Rect clipped = dest.Intersect(Rect{0, 0, target_.Width(), target_.Height()});
  for (int y = clipped.top; y < clipped.bottom; ++y) {
    // Offsets count from dest.top, not clipped.top, so clipping does not shift the picture.
    // Doubling keeps the half-pixel centre in whole numbers: 2 source rows on 4 target rows give
    // 1*2/8, 3*2/8, 5*2/8, 7*2/8, that is rows 0, 0, 1, 1.
    const int sy = sourceRect.top + static_cast<int>((static_cast<long long>(y - dest.top) * 2 + 1) *
                                                     sourceRect.Height() / (2LL * dest.Height()));
    for (int x = clipped.left; x < clipped.right; ++x) {
      const int sx = sourceRect.left + static_cast<int>((static_cast<long long>(x - dest.left) * 2 + 1) *
                                                        sourceRect.Width() / (2LL * dest.Width()));
      const uint32_t pixel = source.Pixel(sx, sy);
      target_.SetPixel(x, y, mode == BitmapMode::kCopy ? pixel : Over(pixel, target_.Pixel(x, y)));
    }
  }
}

// Text is only recorded; the target's pixels stay as they were.
void SimCanvas::DrawTextImpl(const TextRun& run) {
  DrawOp op;
  op.kind = DrawOp::Kind::kText;
  op.text = run;
  ops_.push_back(op);
}

}  // namespace mc
