/*
 * Draws shapes, text, blurs and frame colours onto cairo surfaces, and crops or saves the results.
 * Owning handles wrap surfaces and contexts, while the drawing helpers borrow raw cairo pointers
 * and free none of them. The text functions go through one layout builder, so measured and drawn
 * text share the same font settings. The release function belongs at the very end, when no cairo
 * or Pango object is alive.
 */
#include "Paint.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace skingen {

// On a bad size or lack of memory cairo returns a surface in an error state, not null, so failure
// shows up in its status.
Surface make_surface(int w, int h, bool opaque) {
  return Surface(cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, w, h));
}

Context make_context(const Surface& s) { return Context(cairo_create(s.get())); }

// Linear per channel: t = 0 gives a, t = 1 gives b. t is not clamped, so values outside that range
// extrapolate.
Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

void set_colour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void add_stop(cairo_pattern_t* p, double offset, Rgb c, double alpha) {
  cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, alpha);
}

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Capping the radius at half the shorter side keeps the corner arcs from overlapping: a 10 by 40
  // box with r = 8 gets r = 5.
  r = std::min({r, w / 2, h / 2});
  // Starting a sub-path stops cairo from joining an earlier current point to the first arc. The
  // straight sides come from cairo_arc itself, which draws a line from the previous arc's end.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -std::numbers::pi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, std::numbers::pi / 2);
  cairo_arc(cr, x + r, y + h - r, r, std::numbers::pi / 2, std::numbers::pi);
  cairo_arc(cr, x + r, y + r, r, std::numbers::pi, 3 * std::numbers::pi / 2);
  cairo_close_path(cr);
}

// The xorshift steps permute the non-zero states, so the constructor's non-zero seed keeps the
// state from sticking at zero.
double Rng::next() {
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  const std::uint64_t v = state_ * 0x2545f4914f6cdd1dull;
  // The top 53 bits fit a double exactly. The largest quotient is (2^53 - 1) / 2^53, so 1.0 is
  // never returned.
  return static_cast<double>(v >> 11) / static_cast<double>(1ull << 53);
}

namespace {

// One box pass over `count` pixels spaced `step` apart; outside is transparent.
void box_pass(std::uint8_t* base, int count, int step, int radius, std::vector<std::uint32_t>& tmp) {
  tmp.assign(static_cast<std::size_t>(count) * 4, 0);
  const int span = 2 * radius + 1;
  std::uint32_t sum[4] = {0, 0, 0, 0};
  auto px = [&](int i) { return base + static_cast<std::ptrdiff_t>(i) * step; };
  // Loads the window with pixels 0 to radius - 1; the main loop adds the pixel at i + radius as it
  // arrives. With radius 1 and values 30, 60, 90 the sums become 90, 180, 150 and the results 30,
  // 60, 50.
  for (int i = 0; i < std::min(radius, count); ++i)
    for (int c = 0; c < 4; ++c) sum[c] += px(i)[c];
  for (int i = 0; i < count; ++i) {
    const int in = i + radius;
    const int out = i - radius - 1;
    if (in < count)
      for (int c = 0; c < 4; ++c) sum[c] += px(in)[c];
    if (out >= 0)
      for (int c = 0; c < 4; ++c) sum[c] -= px(out)[c];
    for (int c = 0; c < 4; ++c) tmp[static_cast<std::size_t>(i) * 4 + c] = sum[c];
  }
  // Written back only after all sums are known, because the sliding window must subtract the
  // original values. Adding span / 2 rounds to nearest.
  for (int i = 0; i < count; ++i)
    for (int c = 0; c < 4; ++c)
      px(i)[c] = static_cast<std::uint8_t>((tmp[static_cast<std::size_t>(i) * 4 + c] + span / 2) / span);
}

}  // namespace

void blur(cairo_surface_t* s, int radius) {
  if (radius < 1) return;
  // Pending cairo drawing must reach the pixel memory before it is read directly; the mark_dirty
  // call at the end tells cairo that the memory changed.
  cairo_surface_flush(s);
  std::uint8_t* data = cairo_image_surface_get_data(s);
  const int w = cairo_image_surface_get_width(s);
  const int h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  std::vector<std::uint32_t> tmp;
  // Three box passes of radius r/2 or so approximate a Gaussian of radius r.
  const int r = std::max(1, radius / 2);
  for (int pass = 0; pass < 3; ++pass) {
    // Rows step by 4 bytes per pixel and columns by the stride, so one routine serves both
    // directions. The surface must therefore use a 32-bit format.
    for (int y = 0; y < h; ++y) box_pass(data + static_cast<std::ptrdiff_t>(y) * stride, w, 4, r, tmp);
    for (int x = 0; x < w; ++x) box_pass(data + static_cast<std::ptrdiff_t>(x) * 4, h, stride, r, tmp);
  }
  cairo_surface_mark_dirty(s);
}

namespace {

struct LayoutDeleter {
  void operator()(PangoLayout* l) const { g_object_unref(l); }
};
using Layout = std::unique_ptr<PangoLayout, LayoutDeleter>;

// Returns a layout owned by the caller. The font options are set on the layout's own context, so
// they do not alter cr.
Layout make_layout(cairo_t* cr, const Font& f, const std::string& text) {
  Layout layout(pango_cairo_create_layout(cr));
  cairo_font_options_t* opts = cairo_font_options_create();
  cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_SLIGHT);
  // Unhinted metrics keep fractional advances, so text widths are not rounded to whole pixels.
  cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(pango_layout_get_context(layout.get()), opts);
  cairo_font_options_destroy(opts);
  // The layout must be told that its context changed, or it may keep results computed with the
  // earlier options.
  pango_layout_context_changed(layout.get());

  PangoFontDescription* desc = pango_font_description_new();
  pango_font_description_set_family(desc, f.family);
  pango_font_description_set_weight(desc, f.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  // Absolute size means pixels rather than points, in Pango units of 1/1024: 12 px becomes 12288.
  pango_font_description_set_absolute_size(desc, f.px * PANGO_SCALE);
  pango_layout_set_font_description(layout.get(), desc);
  pango_font_description_free(desc);
  if (f.letter_spacing != 0.0) {
    PangoAttrList* attrs = pango_attr_list_new();
    // Inserting hands the attribute to the list, so only the list is released below.
    pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(static_cast<int>(f.letter_spacing * PANGO_SCALE)));
    pango_layout_set_attributes(layout.get(), attrs);
    pango_attr_list_unref(attrs);
  }
  pango_layout_set_text(layout.get(), text.c_str(), -1);
  return layout;
}

}  // namespace

TextBox measure_text(cairo_t* cr, const Font& f, const std::string& text) {
  Layout layout = make_layout(cr, f, text);
  PangoRectangle logical;
  pango_layout_get_extents(layout.get(), nullptr, &logical);
  // Letter spacing is added after every glyph, the last one included.
  const double trailing = f.letter_spacing;
  return {logical.width / double(PANGO_SCALE) - trailing, logical.height / double(PANGO_SCALE),
          pango_layout_get_baseline(layout.get()) / double(PANGO_SCALE)};
}

void draw_text(cairo_t* cr, const Font& f, const std::string& text, double x, double y) {
  Layout layout = make_layout(cr, f, text);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout.get());
  // Drops the current point left by the move, so that the next shape does not start from it. Any
  // path the caller had under construction is lost too.
  cairo_new_path(cr);
}

// Unlike draw_text, this leaves the path in place for the caller to fill, stroke or clip.
void text_path(cairo_t* cr, const Font& f, const std::string& text, double x, double y) {
  Layout layout = make_layout(cr, f, text);
  cairo_move_to(cr, x, y);
  pango_cairo_layout_path(cr, layout.get());
}

void draw_text_centred(cairo_t* cr, const Font& f, const std::string& text, double cx, double y) {
  const TextBox box = measure_text(cr, f, text);
  draw_text(cr, f, text, cx - box.w / 2, y);
}

Rgb band_row_colour(int row) {
  // Rows outside the band also get the outline colour, so callers need no range check.
  if (row <= 0 || row >= kBandHeight - 1) return rgb(0x07090f);
  if (row == 1) return rgb(0xa8843f);
  if (row == 2) return rgb(0x3b4669);
  if (row == kBandHeight - 3) return rgb(0xc9a257);
  if (row == kBandHeight - 2) return rgb(0x5a4420);
  // The body of the band: a gradient over rows 3 .. kBandHeight - 4.
  const double t = double(row - 3) / double(kBandHeight - 7);
  return mix(rgb(0x2a3454), rgb(0x141a2e), t);
}

// Colours follow first_row + i, not r.y, so a slice painted elsewhere still matches the full band.
void paint_band(cairo_t* cr, Rect r, int first_row) {
  for (int i = 0; i < r.h; ++i) {
    set_colour(cr, band_row_colour(first_row + i));
    cairo_rectangle(cr, r.x, r.y + i, r.w, 1);
    cairo_fill(cr);
  }
}

Rgb border_colour(int d) {
  switch (d) {
    case 0:
      return rgb(0x07090f);
    case 1:
      return rgb(0xa8843f);
    case 2:
      return rgb(0x1f263f);
    default:
      return rgb(0x10141f);
  }
}

Surface crop(cairo_surface_t* src, Rect r) {
  Surface out = make_surface(r.w, r.h, true);
  Context cr = make_context(out);
  // Shifts the source so that its pixel (r.x, r.y) lands on (0, 0). Areas beyond the source keep
  // the new surface's initial black.
  cairo_set_source_surface(cr.get(), src, -r.x, -r.y);
  cairo_paint(cr.get());
  return out;
}

// error is written only on failure and combines the path with cairo's status text.
bool write_png(cairo_surface_t* s, const std::string& path, std::string& error) {
  cairo_surface_flush(s);
  const cairo_status_t st = cairo_surface_write_to_png(s, path.c_str());
  if (st != CAIRO_STATUS_SUCCESS) {
    error = path + ": " + cairo_status_to_string(st);
    return false;
  }
  return true;
}

void release_static_resources() {
  // Pango's font map holds cairo and fontconfig objects, so it goes first; fontconfig is shut down
  // last.
  pango_cairo_font_map_set_default(nullptr);
  cairo_debug_reset_static_data();
  FcFini();
}

}  // namespace skingen
