// Win32 backend, painting: fills and bitmap copies on the pixels themselves, texts through GDI.
#include "backends/win32/Win32Canvas.h"

#include <algorithm>
#include <string>

#include "backends/win32/Win32Dib.h"
#include "backends/win32/Win32Text.h"

namespace mc {
namespace {

// Premultiplied `top` over `below`.
uint32_t Over(uint32_t top, uint32_t below) {
  // The share of `below` that still shows: 0 under an opaque pixel, 255 under a fully transparent
  // one.
  const uint32_t keep = 255 - (top >> 24);
  if (keep == 0) return top;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t t = (top >> shift) & 0xFF;
    const uint32_t b = (below >> shift) & 0xFF;
    // Adding 127 rounds to nearest, and the cap keeps a channel from carrying into the next one.
    // Example: 0x80800000 over 0xFFFFFFFF has keep 127, so red and alpha become 128 + 127 = 255,
    // green and blue 0 + 127, giving 0xFFFF7F7F.
    out |= std::min<uint32_t>(255, t + (b * keep + 127) / 255) << shift;
  }
  return out;
}

// `colour` laid over `below` with `coverage` (0-255) of a pixel covered.
uint32_t Covered(uint32_t colour, uint32_t below, uint32_t coverage) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t c = (colour >> shift) & 0xFF;
    const uint32_t b = (below >> shift) & 0xFF;
    // Alpha is weighted like the colours, so opaque text on a transparent pixel leaves alpha equal
    // to the coverage. Example: 200 over 100 at coverage 51 gives (10200 + 20400 + 127) / 255 =
    // 120.
    out |= ((c * coverage + b * (255 - coverage) + 127) / 255) << shift;
  }
  return out;
}

}  // namespace

HFONT CreateGdiFont(const Font& font) {
  const std::wstring face = WideFromGbk(font.faceGbk).substr(0, LF_FACESIZE - 1);
  // A negative height asks GDI for the height of the characters, not of the line cell; 0 would
  // mean a default size, hence at least 1. Plain antialiasing gives the grey edges that
  // DrawTextImpl reads as coverage.
  return CreateFontW(-std::max(font.heightPx, 1), 0, 0, 0, font.weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                     face.c_str());
}

void Win32Canvas::FillRectImpl(const Rect& rect, Colour colour) {
  // Clipping keeps the writes inside the pixel buffer. The fill replaces pixels, alpha included,
  // and does not blend.
  const Rect area = rect.Intersect(Bounds());
  const uint32_t argb = colour.ToArgb();
  for (int y = area.top; y < area.bottom; ++y) std::fill(Row(y) + area.left, Row(y) + area.right, argb);
}

// Each destination pixel takes the source pixel under its centre: copied, never smoothed, as
// the window system's bitmap copies do.
void Win32Canvas::DrawBitmapImpl(const Bitmap& source, const Rect& sourceRect, const Rect& dest, BitmapMode mode) {
  const Rect area = dest.Intersect(Bounds());
  const long long sw = sourceRect.Width();
  const long long sh = sourceRect.Height();
  for (int y = area.top; y < area.bottom; ++y) {
    // Counted from dest.top and not from the clipped area, so clipping does not shift the picture.
    // Example: 2 source rows drawn 4 high take rows 2/8, 6/8, 10/8 and 14/8, that is 0, 0, 1, 1.
    // Only the destination is clipped here, so sourceRect has to lie within the source.
    const int sy = sourceRect.top + static_cast<int>(((2LL * (y - dest.top) + 1) * sh) / (2LL * dest.Height()));
    const uint32_t* from = source.Row(sy);
    uint32_t* to = Row(y);
    for (int x = area.left; x < area.right; ++x) {
      const int sx = sourceRect.left + static_cast<int>(((2LL * (x - dest.left) + 1) * sw) / (2LL * dest.Width()));
      to[x] = mode == BitmapMode::kCopy ? from[sx] : Over(from[sx], to[x]);
    }
  }
}

// Measures the text, places its box, draws the visible part into a scratch DIB and blends that
// into the canvas.
void Win32Canvas::DrawTextImpl(const TextRun& run) {
  const std::wstring text = WideFromGbk(run.textGbk);
  if (text.empty()) return;
  HFONT font = CreateGdiFont(run.font);
  HDC measure = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(measure, font);
  const UINT lines = (run.format & kTextSingleLine) != 0 ? DT_SINGLELINE : 0;
  RECT extent{0, 0, 0, 0};
  // DT_CALCRECT only sizes `extent` and draws nothing. The line flag must match the later drawing
  // call, or the box would not fit the text.
  DrawTextW(measure, text.c_str(), static_cast<int>(text.size()), &extent, DT_CALCRECT | DT_NOPREFIX | lines);
  SelectObject(measure, previous);
  DeleteDC(measure);

  // Placed in the rectangle as the format says; vertical placement applies to single lines.
  const Rect& r = run.rect;
  const int width = extent.right - extent.left;
  const int height = extent.bottom - extent.top;
  int x = r.left;
  if ((run.format & kTextCenter) != 0) {
    x = r.left + (r.Width() - width) / 2;
  } else if ((run.format & kTextRight) != 0) {
    x = r.right - width;
  }
  int y = r.top;
  if ((run.format & kTextSingleLine) != 0 && (run.format & kTextVCenter) != 0) {
    y = r.top + (r.Height() - height) / 2;
  } else if ((run.format & kTextSingleLine) != 0 && (run.format & kTextBottom) != 0) {
    y = r.bottom - height;
  }
  const Rect box = Rect{x, y, x + width, y + height};
  Rect area = box.Intersect(Bounds());
  // Text that may leave its rectangle is still held to the canvas by the line above.
  if ((run.format & kTextNoClip) == 0) area = area.Intersect(r);
  if (area.IsEmpty()) {
    DeleteObject(font);
    return;
  }

  // White text on black: each pixel's grey is the share of it the text covers.
  DibSection scratch(area.Width(), area.Height());
  if (scratch.Valid()) {
    HGDIOBJ old = SelectObject(scratch.Dc(), font);
    SetTextColor(scratch.Dc(), RGB(255, 255, 255));
    SetBkMode(scratch.Dc(), TRANSPARENT);
    // The box in scratch coordinates, which begin at the visible area. Text starting at x = -5 on
    // the canvas gets left = -5 here, so its first five columns fall outside the scratch.
    RECT at{x - area.left, y - area.top, x - area.left + width, y - area.top + height};
    DrawTextW(scratch.Dc(), text.c_str(), static_cast<int>(text.size()), &at, DT_NOPREFIX | DT_NOCLIP | lines);
    SelectObject(scratch.Dc(), old);
    // GDI may batch its drawing; the pixels are read directly below, so it has to be finished
    // first.
    GdiFlush();
    const uint32_t colour = run.colour.ToArgb();
    const uint32_t background = run.backgroundColour.ToArgb();
    for (int row = area.top; row < area.bottom; ++row) {
      const uint32_t* cover = scratch.Pixels() + static_cast<size_t>(row - area.top) * area.Width();
      uint32_t* to = Row(row);
      for (int col = area.left; col < area.right; ++col) {
        const uint32_t c = cover[col - area.left];
        const uint32_t coverage = std::max({(c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF});
        // An opaque background covers only the visible part of the text's box, not the whole
        // rectangle: where coverage is 0 the background colour alone is written.
        const uint32_t below = run.backgroundMode == BackgroundMode::kOpaque ? background : to[col];
        to[col] = Covered(colour, below, coverage);
      }
    }
  }
  DeleteObject(font);
}

}  // namespace mc
