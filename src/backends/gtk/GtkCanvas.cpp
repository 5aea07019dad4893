// GTK backend, painting: fills, bitmap copies and stretches, and texts (Pango) through cairo.
#include "backends/gtk/GtkCanvas.h"

#include <pango/pangocairo.h>

#include "platform/Codepage.h"

namespace mc {

// Drawing goes through one cairo context, either lent by the caller or made by ForBitmap over a
// Bitmap's own pixels. The surface made here copies nothing, so it serves both as a drawing target
// and as a source for DrawBitmapImpl. Each drawing method brackets its changes with save and
// restore, so a clip, scale or operator set for one call does not reach the next.
cairo_surface_t* SurfaceOver(const Bitmap& bitmap) {
  // Bitmap rows are premultiplied 0xAARRGGBB words without padding: cairo's ARGB32 layout.
  auto* data = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(bitmap.Pixels().data()));
  return cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, bitmap.Width(), bitmap.Height(),
                                             bitmap.Width() * 4);
}

std::unique_ptr<GtkCanvas> GtkCanvas::ForBitmap(Bitmap& target) {
  cairo_surface_t* surface = SurfaceOver(target);
  auto canvas = std::make_unique<GtkCanvas>(cairo_create(surface));
  canvas->ownedSurface_ = surface;
  return canvas;
}

// A context lent by the caller is left alone. One from ForBitmap goes before its surface, and the
// flush completes any pending drawing into the bitmap's pixels.
GtkCanvas::~GtkCanvas() {
  if (ownedSurface_ != nullptr) {
    cairo_destroy(cr_);
    cairo_surface_flush(ownedSurface_);
    cairo_surface_destroy(ownedSurface_);
  }
}

void GtkCanvas::FillRectImpl(const Rect& rect, Colour colour) {
  cairo_save(cr_);
  // SOURCE replaces what was there, alpha included, so the filled pixels end up opaque.
  cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgb(cr_, colour.r / 255.0, colour.g / 255.0, colour.b / 255.0);
  cairo_rectangle(cr_, rect.left, rect.top, rect.Width(), rect.Height());
  cairo_fill(cr_);
  cairo_restore(cr_);
}

void GtkCanvas::DrawBitmapImpl(const Bitmap& source, const Rect& sourceRect, const Rect& dest, BitmapMode mode) {
  cairo_surface_t* surface = SurfaceOver(source);
  cairo_save(cr_);
  // The clip is set before the translation and scale, so it is in destination coordinates. Without
  // it the paint below would reach beyond `dest`.
  cairo_rectangle(cr_, dest.left, dest.top, dest.Width(), dest.Height());
  cairo_clip(cr_);
  cairo_translate(cr_, dest.left, dest.top);
  // Source columns 10 to 30 drawn to 100 to 140 give a scale of 2: column 10 lands on 100, column
  // 30 on 140.
  cairo_scale(cr_, static_cast<double>(dest.Width()) / sourceRect.Width(),
              static_cast<double>(dest.Height()) / sourceRect.Height());
  cairo_set_source_surface(cr_, surface, -sourceRect.left, -sourceRect.top);
  // Pixels are copied, never smoothed, as the window system's bitmap copies do.
  cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
  cairo_set_operator(cr_, mode == BitmapMode::kCopy ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
  cairo_paint(cr_);
  cairo_restore(cr_);
  cairo_surface_destroy(surface);
}

void GtkCanvas::DrawTextImpl(const TextRun& run) {
  PangoLayout* layout = pango_cairo_create_layout(cr_);
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, GbkToUtf8(run.font.faceGbk).c_str());
  // An absolute size does not depend on the screen's resolution; Pango counts 1024 units to the
  // pixel, so 12 px becomes 12288.
  pango_font_description_set_absolute_size(font, run.font.heightPx * static_cast<double>(PANGO_SCALE));
  pango_font_description_set_weight(font, static_cast<PangoWeight>(run.font.weight));
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  const std::string text = GbkToUtf8(run.textGbk);
  pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
  if ((run.format & kTextSingleLine) != 0) pango_layout_set_single_paragraph_mode(layout, TRUE);

  int width = 0;
  int height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  const Rect& r = run.rect;
  int x = r.left;
  // Centring wins over right alignment. Text 40 wide in a rectangle from 10 to 110 starts at 40
  // centred, at 70 right-aligned.
  if ((run.format & kTextCenter) != 0)
    x = r.left + (r.Width() - width) / 2;
  else if ((run.format & kTextRight) != 0)
    x = r.right - width;
  // Vertical alignment applies to single-line text only; other text starts at the top.
  int y = r.top;
  if ((run.format & kTextSingleLine) != 0 && (run.format & kTextVCenter) != 0)
    y = r.top + (r.Height() - height) / 2;
  else if ((run.format & kTextSingleLine) != 0 && (run.format & kTextBottom) != 0)
    y = r.bottom - height;

  cairo_save(cr_);
  if ((run.format & kTextNoClip) == 0) {
    cairo_rectangle(cr_, r.left, r.top, r.Width(), r.Height());
    cairo_clip(cr_);
  }
  // The opaque background covers the text's measured box, not the whole rectangle.
  if (run.backgroundMode == BackgroundMode::kOpaque) {
    const Colour& b = run.backgroundColour;
    cairo_set_source_rgb(cr_, b.r / 255.0, b.g / 255.0, b.b / 255.0);
    cairo_rectangle(cr_, x, y, width, height);
    cairo_fill(cr_);
  }
  cairo_set_source_rgb(cr_, run.colour.r / 255.0, run.colour.g / 255.0, run.colour.b / 255.0);
  cairo_move_to(cr_, x, y);
  pango_cairo_show_layout(cr_, layout);
  cairo_restore(cr_);
  g_object_unref(layout);
}

}  // namespace mc
