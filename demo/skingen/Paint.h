// Small drawing toolkit over cairo and pango for the skin artwork.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>

#include "Geometry.h"

namespace skingen {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// An ARGB32 surface cleared to transparent, or an RGB24 one for opaque art.
Surface make_surface(int w, int h, bool opaque);
Context make_context(const Surface& s);

// Colours are written 0xRRGGBB.
struct Rgb {
  double r, g, b;
};
constexpr Rgb rgb(std::uint32_t hex) {
  return {((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0};
}
Rgb mix(Rgb a, Rgb b, double t);
void set_colour(cairo_t* cr, Rgb c, double alpha = 1.0);
void add_stop(cairo_pattern_t* p, double offset, Rgb c, double alpha = 1.0);

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r);

// Deterministic pseudo-random numbers (xorshift64*), the same on every build.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed ? seed : 0x9e3779b97f4a7c15ull) {}
  double next();  // [0, 1)
  double range(double lo, double hi) { return lo + (hi - lo) * next(); }

 private:
  std::uint64_t state_;
};

// Approximate Gaussian blur (three box passes) of an image surface in place.
void blur(cairo_surface_t* s, int radius);

// Text through pango. Sizes are in pixels.
struct Font {
  const char* family;
  double px;
  bool bold = false;
  double letter_spacing = 0.0;  // pixels
};
struct TextBox {
  double w, h;      // logical size
  double baseline;  // from the top of the logical box
};
TextBox measure_text(cairo_t* cr, const Font& f, const std::string& text);
// Draws with the current source; (x, y) is the top-left of the logical box.
void draw_text(cairo_t* cr, const Font& f, const std::string& text, double x, double y);
// Appends the text's outline to the current path.
void text_path(cairo_t* cr, const Font& f, const std::string& text, double x, double y);
// Draws text centred horizontally on cx with its logical box's top at y.
void draw_text_centred(cairo_t* cr, const Font& f, const std::string& text, double cx, double y);

// The title band, row by row (row 0 is the band's top line).
Rgb band_row_colour(int row);
// Paints band rows [first_row, first_row + r.h) into r.
void paint_band(cairo_t* cr, Rect r, int first_row);
// The frame border as seen from the outer edge: 0 outer line, 1 gold, ...
Rgb border_colour(int distance_from_outside);

// A copy of a rectangle of `src` as an opaque surface.
Surface crop(cairo_surface_t* src, Rect r);

bool write_png(cairo_surface_t* s, const std::string& path, std::string& error);

// Frees the process-wide font and drawing caches (call once, at the end), so
// that leak checkers see only leaks of our own.
void release_static_resources();

// Families tried in order; fontconfig falls back further on its own.
inline constexpr const char* kSerifCjk = "Noto Serif CJK SC, Noto Sans CJK SC, Droid Sans Fallback, serif";
inline constexpr const char* kSansCjk = "Noto Sans CJK SC, Droid Sans Fallback, WenQuanYi Zen Hei, sans-serif";
inline constexpr const char* kSansLatin = "Noto Sans, DejaVu Sans, sans-serif";

}  // namespace skingen
