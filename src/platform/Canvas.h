#pragma once

#include <string>

#include "platform/Bitmap.h"
#include "platform/Colour.h"
#include "platform/Font.h"
#include "platform/Geometry.h"

namespace mc {

// How DrawText places its text in the rectangle; the values combine.
enum TextFormat : unsigned {
  kTextLeft = 0x0,
  kTextTop = 0x0,
  kTextCenter = 0x1,
  kTextRight = 0x2,
  kTextVCenter = 0x4,
  kTextBottom = 0x8,
  kTextSingleLine = 0x20,
  kTextNoClip = 0x100,
};

// Whether text is drawn on a box of the background colour or straight onto what is there.
enum class BackgroundMode { kTransparent, kOpaque };

// How a bitmap meets the pixels it is drawn over.
enum class BitmapMode {
  kCopy,   // replaces them, alpha included
  kBlend,  // composes over them by the bitmap's per-pixel alpha
};

// One text as it is drawn, with the state that draws it.
struct TextRun {
  std::string textGbk;
  Rect rect;
  unsigned format = 0;
  Font font;
  Colour colour;
  BackgroundMode backgroundMode = BackgroundMode::kOpaque;
  Colour backgroundColour;
};

// Where a window paints, or a bitmap being drawn into. Coordinates are the window's client
// coordinates (the bitmap's pixels). It keeps a font, text colour and background mode the way
// a device context does, so painting code sets them once and draws several things; each
// backend draws fills, bitmaps and texts in its own way.
class Canvas {
 public:
  Canvas() = default;
  virtual ~Canvas() = default;
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  void SetFont(const Font& font) { font_ = font; }
  const Font& GetFont() const { return font_; }
  // Returns the colour that was set before.
  Colour SetTextColour(Colour colour);
  Colour GetTextColour() const { return textColour_; }
  void SetBackgroundMode(BackgroundMode mode) { backgroundMode_ = mode; }
  BackgroundMode GetBackgroundMode() const { return backgroundMode_; }
  void SetBackgroundColour(Colour colour) { backgroundColour_ = colour; }

  void FillRect(const Rect& rect, Colour colour);
  // The pixels of `source` from `sourceOrigin`, 1:1 over `dest`, replacing what was there. The
  // part of `dest` that the source does not cover is left alone.
  void CopyBitmap(const Bitmap& source, Point sourceOrigin, const Rect& dest);
  // `sourceRect` of `source` scaled to `dest`, replacing or blending.
  void StretchBitmap(const Bitmap& source, const Rect& sourceRect, const Rect& dest,
                     BitmapMode mode = BitmapMode::kCopy);
  void DrawText(const std::string& gbk, const Rect& rect, unsigned format);
  // Text on one line whose top-left corner is `origin`.
  void TextOut(Point origin, const std::string& gbk);

 protected:
  virtual void FillRectImpl(const Rect& rect, Colour colour) = 0;
  // `sourceRect` lies inside `source` and neither rectangle is empty.
  virtual void DrawBitmapImpl(const Bitmap& source, const Rect& sourceRect, const Rect& dest, BitmapMode mode) = 0;
  virtual void DrawTextImpl(const TextRun& run) = 0;

 private:
  Font font_;
  Colour textColour_{0, 0, 0};
  BackgroundMode backgroundMode_ = BackgroundMode::kOpaque;
  Colour backgroundColour_{255, 255, 255};
};

}  // namespace mc
