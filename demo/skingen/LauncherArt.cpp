// The launcher's artwork (config/main1.png) and its link buttons.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "Art.h"
#include "Branding.h"
#include "SkinConfig.h"

namespace skingen {

namespace {

// Shared by the whole file: angles handed to cairo are in radians, and with y pointing down they
// grow clockwise, so kPi to 2 * kPi traces the upper half of a circle.
constexpr double kPi = std::numbers::pi;
constexpr int kW = kLauncherWidth;
constexpr int kH = kLauncherHeight;
constexpr Rect kBody = kLauncherBody;
// The moon's centre and radius in canvas pixels. The star gap, the halo and the light rays are all
// derived from these three values, so moving the moon here moves them with it; the moonlit edges
// on rocks and towers are fixed to the right-hand side and do not follow.
constexpr double kMoonX = 985;
constexpr double kMoonY = 150;
constexpr double kMoonR = 40;

// Lays a layer over cr with both origins at (0, 0). The layers in this file are made the size of
// the canvas for that reason: what is drawn at a position in the layer lands at the same position
// in the picture. The layer remains cr's source afterwards, so the next drawing step has to set
// its own.
void composite(cairo_t* cr, const Surface& layer, double alpha = 1.0) {
  cairo_set_source_surface(cr, layer.get(), 0, 0);
  cairo_paint_with_alpha(cr, alpha);
}

// ---- Sky --------------------------------------------------------------------

void paint_sky(cairo_t* cr) {
  // The gradient runs from the body's top edge at y 40 down to y 600; cairo extends the end
  // colours beyond that. The paint covers the whole canvas, not just the body, because paint_main
  // clips the finished artwork to the rounded outline later.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, kBody.y, 0, 600);
  add_stop(p, 0.00, rgb(0x070b1f));
  add_stop(p, 0.30, rgb(0x161d48));
  add_stop(p, 0.55, rgb(0x3d3474));
  add_stop(p, 0.74, rgb(0x95587e));
  add_stop(p, 0.88, rgb(0xe48d68));
  add_stop(p, 1.00, rgb(0xffd79a));
  cairo_set_source(cr, p);
  // Dropping the pattern straight after setting it is correct: the context holds its own reference
  // until another source replaces it. The same idiom recurs throughout the file.
  cairo_pattern_destroy(p);
  cairo_paint(cr);

  // Warm glow along the horizon, strongest behind the floating city.
  cairo_pattern_t* g = cairo_pattern_create_radial(820, 560, 20, 820, 560, 520);
  add_stop(g, 0, rgb(0xffc47a), 0.55);
  add_stop(g, 0.5, rgb(0xf08a68), 0.18);
  add_stop(g, 1, rgb(0xf08a68), 0);
  cairo_set_source(cr, g);
  cairo_pattern_destroy(g);
  cairo_paint(cr);
}

// Scatters up to 260 stars. Squaring t crowds them towards the top: t = 0.5 gives y = 40 + 34 + 90
// = 164, so about half the candidates fall in the upper quarter of the 74 to 434 range.
void paint_stars(cairo_t* cr, Rng& rng) {
  for (int i = 0; i < 260; ++i) {
    const double x = rng.range(kBody.x, kBody.right());
    const double t = rng.next();
    const double y = kBody.y + 34 + t * t * 360;  // denser high up
    const double d = std::hypot(x - kMoonX, y - kMoonY);
    // Leaves a clear disc of radius 88 around the moon. A rejected star is not replaced, and it
    // skips the remaining random draws, so moving the moon also changes the stars that follow.
    if (d < kMoonR * 2.2) continue;
    // Full brightness down to y 120, then a linear fall: y = 280 gives 0.5. From y 392 the lower
    // clamp holds it at 0.15, so stars near the horizon stay faint instead of vanishing.
    const double fade = std::clamp(1.0 - (y - 120) / 320.0, 0.15, 1.0);
    const double size = rng.range(0.4, 1.3);
    const double alpha = rng.range(0.35, 1.0) * fade;
    set_colour(cr, mix(rgb(0xffffff), rgb(0xbcd0ff), rng.next()), alpha);
    cairo_arc(cr, x, y, size, 0, 2 * kPi);
    cairo_fill(cr);
    if (size > 1.15 && alpha > 0.6) {  // a few bright stars with glints
      cairo_set_line_width(cr, 0.6);
      set_colour(cr, rgb(0xffffff), alpha * 0.6);
      cairo_move_to(cr, x - 5, y);
      cairo_line_to(cr, x + 5, y);
      cairo_move_to(cr, x, y - 5);
      cairo_line_to(cr, x, y + 5);
      cairo_stroke(cr);
    }
  }
}

// Draws a wide halo and then the disc over its centre. The halo ends at radius 280 and starts
// inside the disc's edge, at 32, so no gap shows between the two.
void paint_moon(cairo_t* cr) {
  cairo_pattern_t* halo = cairo_pattern_create_radial(kMoonX, kMoonY, kMoonR * 0.8, kMoonX, kMoonY, kMoonR * 7);
  add_stop(halo, 0, rgb(0xfff1d0), 0.45);
  add_stop(halo, 0.25, rgb(0xf5d8b0), 0.14);
  add_stop(halo, 1, rgb(0xf5d8b0), 0);
  cairo_set_source(cr, halo);
  cairo_pattern_destroy(halo);
  cairo_paint(cr);

  cairo_arc(cr, kMoonX, kMoonY, kMoonR, 0, 2 * kPi);
  // The inner circle is shifted up and to the left, which puts the highlight off centre and makes
  // the disc look like a ball.
  cairo_pattern_t* disc = cairo_pattern_create_radial(kMoonX - 12, kMoonY - 14, 4, kMoonX, kMoonY, kMoonR);
  add_stop(disc, 0, rgb(0xfffdf4));
  add_stop(disc, 0.7, rgb(0xfbe9c6));
  add_stop(disc, 1, rgb(0xe9cfa0));
  cairo_set_source(cr, disc);
  cairo_pattern_destroy(disc);
  cairo_fill(cr);
  // Faint maria.
  const double maria[][3] = {{-12, -6, 9}, {8, 10, 12}, {14, -14, 6}, {-6, 16, 5}};
  // Offsets and radii are relative to the moon's centre. The farthest spot reaches about 26 pixels
  // out, well inside the radius of 40, so no clipping to the disc is needed; larger values could
  // spill over its edge.
  for (const auto& m : maria) {
    cairo_arc(cr, kMoonX + m[0], kMoonY + m[1], m[2], 0, 2 * kPi);
    set_colour(cr, rgb(0xc9ab80), 0.22);
    cairo_fill(cr);
  }
}

// Draws thin triangles that start at the moon and fade out with distance, then softens them
// together on a separate layer so that the blur does not touch the sky already painted.
void paint_rays(cairo_t* cr) {
  Surface layer = make_surface(kW, kH, false);
  {
    Context ctx = make_context(layer);
    cairo_t* l = ctx.get();
    // Directions of the rays. Straight down is about 1.57, so larger values lean to the left
    // across the picture and 1.45 leans slightly right. Each wedge opens 0.035 to either side,
    // which makes it about 49 pixels wide at its far end.
    const double angles[] = {1.95, 2.15, 2.32, 2.55, 2.75, 1.7, 1.45};
    for (double a : angles) {
      const double len = 700;
      cairo_move_to(l, kMoonX, kMoonY);
      cairo_line_to(l, kMoonX + len * std::cos(a - 0.035), kMoonY + len * std::sin(a - 0.035));
      cairo_line_to(l, kMoonX + len * std::cos(a + 0.035), kMoonY + len * std::sin(a + 0.035));
      cairo_close_path(l);
      cairo_pattern_t* p = cairo_pattern_create_radial(kMoonX, kMoonY, 0, kMoonX, kMoonY, len);
      add_stop(p, 0, rgb(0xfff0d0), 0.16);
      add_stop(p, 1, rgb(0xfff0d0), 0);
      cairo_set_source(l, p);
      cairo_pattern_destroy(p);
      cairo_fill(l);
    }
  }
  blur(layer.get(), 8);
  composite(cr, layer);
}

// A bank of cloud: x and y give its centre and w the width over which puff centres are spread. The
// puffs themselves reach past that width, and alpha applies per puff, so overlapping puffs build
// up a denser colour.
struct Cloud {
  double x, y, w;
  std::uint32_t colour;
  double alpha;
};

// Builds each cloud from 40 random flat ellipses on a shared layer, then blurs the lot by radius.
// A larger radius gives softer, hazier banks. The clouds draw from the caller's generator, so
// changing their number alters everything random that is painted later.
void paint_clouds(cairo_t* cr, Rng& rng, std::initializer_list<Cloud> clouds, int radius) {
  Surface layer = make_surface(kW, kH, false);
  {
    Context ctx = make_context(layer);
    cairo_t* l = ctx.get();
    for (const Cloud& c : clouds) {
      // Long flat puffs, fuller in the middle, with a brighter top.
      for (int i = 0; i < 40; ++i) {
        const double u = rng.range(-0.5, 0.5);
        // Runs from 1 in the middle of the cloud to 0 at its ends and scales the puffs
        // accordingly. For w = 280 the radius is 9.8 to 19.6 in the middle but 2.8 to 5.6 at the
        // ends, so the bank tapers off.
        const double edge = 1.0 - std::abs(u) * 2;
        const double px = c.x + u * c.w;
        const double r = c.w * rng.range(0.025, 0.05) * (0.4 + edge);
        // The offset is biased upwards (-1.0 to 0.3 times the radius), which piles the puffs above
        // a fairly level underside.
        const double py = c.y + rng.range(-1.0, 0.3) * r * (0.5 + edge);
        // The scale turns the circle into an ellipse while the path is built. Cairo keeps the path
        // across the restore, so the fill happens afterwards in normal coordinates.
        cairo_save(l);
        cairo_translate(l, px, py);
        cairo_scale(l, 3.2, 1.0);
        cairo_arc(l, 0, 0, r, 0, 2 * kPi);
        cairo_restore(l);
        set_colour(l, rgb(c.colour), c.alpha);
        cairo_fill(l);
        // The lighter cap is flatter and raised by 0.45 r. It spans from 0.85 r to 0.05 r above
        // the puff's centre, so it stays within the upper half and leaves the underside in the
        // base colour.
        cairo_save(l);
        cairo_translate(l, px, py - r * 0.45);
        cairo_scale(l, 3.0, 0.5);
        cairo_arc(l, 0, 0, r * 0.8, 0, 2 * kPi);
        cairo_restore(l);
        set_colour(l, mix(rgb(c.colour), rgb(0xffffff), 0.5), c.alpha * 0.6);
        cairo_fill(l);
      }
    }
  }
  blur(layer.get(), radius);
  composite(cr, layer);
}

// ---- Mountains ----------------------------------------------------------------

struct Peak {
  double x, height, half_width;
};

// Returns n + 1 heights of a skyline, as y coordinates at even steps across the body. Midpoint
// displacement supplies the roughness and the peaks supply the large shapes. n must be a power of
// two: then each inner point is set exactly once, from two neighbours that already have their
// values.
std::vector<double> make_ridge(Rng& rng, double base, double noise, std::initializer_list<Peak> peaks, int n) {
  std::vector<double> v(static_cast<std::size_t>(n) + 1, 0.0);
  double amp = noise;
  // With n = 256 the first pass sets point 128 from the two ends, the second sets 64 and 192, and
  // so on down to the odd points. The amplitude shrinks by 0.58 per pass, so noise 26 becomes
  // about 15 in the second pass: broad swells first, fine jaggedness last. The two end points keep
  // an offset of 0.
  for (int step = n; step > 1; step /= 2) {
    for (int i = step / 2; i < n; i += step) v[i] = (v[i - step / 2] + v[i + step / 2]) / 2 + rng.range(-amp, amp);
    amp *= 0.58;
  }
  for (int i = 0; i <= n; ++i) {
    const double x = kBody.x + double(kBody.w) * i / n;
    double h = 0;
    // Overlapping peaks take the higher value instead of adding up, so they cross like separate
    // mountains. The exponent above 1 makes the slopes hollow and the summit sharp: halfway down a
    // peak of height 150, t = 0.5 gives about 63, not 75.
    for (const Peak& p : peaks) {
      const double t = 1.0 - std::abs(x - p.x) / p.half_width;
      if (t > 0) h = std::max(h, p.height * std::pow(t, 1.25));
    }
    // Until now v held just the roughness. Heights are subtracted because y grows downwards, so a
    // higher peak means a smaller value.
    v[i] = base - h + v[i];
  }
  return v;
}

// Maps an index to the same x that make_ridge used for it, with the last index landing on the
// body's right edge. For 257 points the step is 1104 / 256, about 4.3 pixels. size must be at
// least 2, or the division is by zero.
double ridge_x(int i, std::size_t size) { return kBody.x + double(kBody.w) * i / double(size - 1); }

// Adds the skyline as an open path and paints nothing. fill_mountains uses it twice, once closed
// for the area and once open for the rim.
void ridge_path(cairo_t* cr, const std::vector<double>& ys) {
  for (std::size_t i = 0; i < ys.size(); ++i) {
    const double x = ridge_x(static_cast<int>(i), ys.size());
    if (i == 0)
      cairo_move_to(cr, x, ys[i]);
    else
      cairo_line_to(cr, x, ys[i]);
  }
}

// Fills from the ridge down to the body's bottom edge, so nearer layers have to be painted later
// to cover the farther ones. top_y and bottom_y place the colour gradient only; they do not limit
// the filled area.
void fill_mountains(cairo_t* cr, const std::vector<double>& ys, Rgb top, Rgb bottom, double top_y, double bottom_y,
                    Rgb rim, double rim_alpha) {
  ridge_path(cr, ys);
  cairo_line_to(cr, kBody.right(), kBody.bottom());
  cairo_line_to(cr, kBody.x, kBody.bottom());
  cairo_close_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, top_y, 0, bottom_y);
  add_stop(p, 0, top);
  add_stop(p, 1, bottom);
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
  cairo_fill(cr);
  // The fill has consumed the path, so it is built again, this time without the lower corners.
  // Stroking the closed shape would also draw the rim light down the sides and along the bottom.
  if (rim_alpha > 0) {
    ridge_path(cr, ys);
    set_colour(cr, rim, rim_alpha);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
}

// A horizontal band that is transparent at its top and bottom edges and densest at half its
// height, so it shows no hard border where it lies between two mountain layers.
void paint_mist(cairo_t* cr, double y, double h, Rgb colour, double alpha) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  add_stop(p, 0, colour, 0);
  add_stop(p, 0.5, colour, alpha);
  add_stop(p, 1, colour, 0);
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
  cairo_rectangle(cr, kBody.x, y, kBody.w, h);
  cairo_fill(cr);
}

// base is the y of the ground. The trunk reaches 0.05 h below it, which roots the tree on a
// sloping ridge.
void paint_pine(cairo_t* cr, double x, double base, double h, Rgb colour) {
  set_colour(cr, colour);
  cairo_rectangle(cr, x - h * 0.03, base - h * 0.15, h * 0.06, h * 0.2);
  cairo_fill(cr);
  // Three triangles, each lower one wider. They overlap because a tier is 0.45 h tall while the
  // next begins just 0.22 h further down. width is measured from the trunk to one side, so the
  // lowest tier is 0.84 h across.
  for (int tier = 0; tier < 3; ++tier) {
    const double top = base - h + tier * h * 0.22;
    const double width = h * (0.22 + tier * 0.1);
    const double bottom = top + h * 0.45;
    cairo_move_to(cr, x, top);
    cairo_line_to(cr, x + width, bottom);
    cairo_line_to(cr, x - width, bottom);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
}

// ---- The floating city --------------------------------------------------------

// Outline of a floating rock: a gently curved top and a jagged cone below.
void rock_path(cairo_t* cr, Rng& rng, double cx, double top, double w, double depth) {
  const double left = cx - w / 2;
  const double right = cx + w / 2;
  cairo_move_to(cr, left, top);
  for (int i = 1; i <= 10; ++i) {
    const double t = i / 10.0;
    cairo_line_to(cr, left + w * t, top - std::sin(t * kPi) * w * 0.02 + rng.range(-1, 1));
  }
  // Right flank down to the tip, then the left flank back up.
  const int n = 9;
  // Both flanks move evenly towards the centre while the depth follows t to the power 0.8, which
  // makes the cone bulge: halfway in, it is already at about 57 % of its depth. The sideways
  // jitter shrinks to nothing at t = 1, so the tip stays exactly below cx.
  for (int i = 1; i <= n; ++i) {
    const double t = double(i) / n;
    const double x = right - (right - cx) * t + rng.range(-0.06, 0.06) * w * (1 - t);
    const double y = top + depth * std::pow(t, 0.8) + rng.range(-0.04, 0.04) * depth;
    cairo_line_to(cr, x, y);
  }
  // Starts at n - 1 because the right flank has already placed the tip, and stops at 1 because
  // closing the path returns to the top left corner.
  for (int i = n - 1; i >= 1; --i) {
    const double t = double(i) / n;
    const double x = left + (cx - left) * t + rng.range(-0.06, 0.06) * w * (1 - t);
    const double y = top + depth * std::pow(t, 0.8) + rng.range(-0.04, 0.04) * depth;
    cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

void paint_rock(cairo_t* cr, Rng& rng, double cx, double top, double w, double depth) {
  // The copy has to be taken before rock_path advances the generator. Taken afterwards, it would
  // produce a different outline and the light would not fit the rock. Only the caller's generator
  // carries on, so a rock uses up one outline's worth of random numbers.
  Rng rng_copy = rng;  // the same outline twice: body, then its lit flank
  rock_path(cr, rng, cx, top, w, depth);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, top + depth);
  add_stop(p, 0, rgb(0x4b3b60));
  add_stop(p, 0.35, rgb(0x2a2040));
  add_stop(p, 1, rgb(0x110b1c));
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
  cairo_fill(cr);
  // Moonlight on the right flank.
  rock_path(cr, rng_copy, cx, top, w, depth);
  // The gradient starts at the centre with no opacity, and that transparent end also covers
  // everything further left. The whole outline can therefore be filled while just the right half
  // gets lighter.
  cairo_pattern_t* rim = cairo_pattern_create_linear(cx, 0, cx + w / 2, 0);
  add_stop(rim, 0, rgb(0xffd6a0), 0);
  add_stop(rim, 1, rgb(0xffd6a0), 0.22);
  cairo_set_source(cr, rim);
  cairo_pattern_destroy(rim);
  cairo_fill(cr);
  // A mossy top edge.
  cairo_move_to(cr, cx - w / 2, top + 1);
  cairo_curve_to(cr, cx - w / 4, top - w * 0.02, cx + w / 4, top - w * 0.02, cx + w / 2, top + 1);
  set_colour(cr, rgb(0x5f8f7c), 0.7);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
}

// cx is the middle of the tower, w its width and top the y of the wall's upper edge. roof is a
// height, not a position: the tip lies at top - roof.
struct Tower {
  double cx, w, top, roof;
};

// Paints the city's castle standing on y = ground. The x positions and tower tops are fixed canvas
// coordinates chosen for the rock centred on 952; changing ground only stretches or shortens the
// walls, so moving the rock sideways means changing the tables here too.
void paint_castle(cairo_t* cr, Rng& rng, double ground) {
  const Tower towers[] = {
      {874, 20, 252, 30}, {912, 26, 226, 42}, {955, 34, 190, 78}, {996, 26, 232, 40}, {1030, 20, 256, 30},
  };
  cairo_pattern_t* body = cairo_pattern_create_linear(0, 110, 0, ground);
  add_stop(body, 0, rgb(0x2e2448));
  add_stop(body, 1, rgb(0x140f24));

  // Curtain wall with merlons.
  cairo_rectangle(cr, 860, ground - 34, 184, 34);
  // The merlons reach one pixel into the wall below them, which avoids a visible seam.
  for (double x = 862; x < 1040; x += 11) cairo_rectangle(cr, x, ground - 40, 6, 7);
  // Towers, each with its conical roof and a row of merlons below it.
  for (const Tower& t : towers) {
    // Walls, merlons, towers and roofs are collected in one path and filled once. Their outlines
    // all run clockwise, so under cairo's default winding rule the overlaps add up and stay solid;
    // a shape drawn the other way round would cut holes where it crosses another.
    cairo_rectangle(cr, t.cx - t.w / 2, t.top, t.w, ground - t.top);
    cairo_move_to(cr, t.cx - t.w / 2 - 4, t.top + 1);
    cairo_line_to(cr, t.cx, t.top - t.roof);
    cairo_line_to(cr, t.cx + t.w / 2 + 4, t.top + 1);
    cairo_close_path(cr);
  }
  cairo_set_source(cr, body);
  cairo_fill(cr);
  cairo_pattern_destroy(body);

  // Spire and pennant on the keep.
  const Tower& keep = towers[2];
  const double tip = keep.top - keep.roof;
  set_colour(cr, rgb(0x1a1430));
  cairo_set_line_width(cr, 1.5);
  cairo_move_to(cr, keep.cx, tip);
  cairo_line_to(cr, keep.cx, tip - 16);
  cairo_stroke(cr);
  cairo_move_to(cr, keep.cx, tip - 16);
  cairo_curve_to(cr, keep.cx + 8, tip - 17, keep.cx + 12, tip - 11, keep.cx + 20, tip - 13);
  cairo_curve_to(cr, keep.cx + 13, tip - 8, keep.cx + 8, tip - 10, keep.cx, tip - 9);
  cairo_close_path(cr);
  set_colour(cr, rgb(0xc0393f));
  cairo_fill(cr);

  // Moonlit edges on the right-hand sides of the roofs and towers.
  cairo_set_line_width(cr, 1.1);
  set_colour(cr, rgb(0xffe3b8), 0.45);
  for (const Tower& t : towers) {
    cairo_move_to(cr, t.cx, t.top - t.roof);
    cairo_line_to(cr, t.cx + t.w / 2 + 4, t.top + 1);
    cairo_move_to(cr, t.cx + t.w / 2 - 0.5, t.top + 2);
    cairo_line_to(cr, t.cx + t.w / 2 - 0.5, ground - 8);
  }
  cairo_stroke(cr);

  // Lit windows, with a glow layer.
  Surface glow = make_surface(kW, kH, false);
  Context gctx = make_context(glow);
  auto window = [&](double x, double y, double w, double h) {
    // Each window is drawn sharp on the picture and again on the glow layer, which is blurred and
    // laid over everything at the end. The half circle on top has a radius of w / 2, so h should
    // be larger than that.
    for (cairo_t* c : {cr, gctx.get()}) {
      cairo_move_to(c, x, y + h);
      cairo_line_to(c, x, y + w / 2);
      cairo_arc(c, x + w / 2, y + w / 2, w / 2, kPi, 2 * kPi);
      cairo_line_to(c, x + w, y + h);
      cairo_close_path(c);
      set_colour(c, rgb(0xffd27a), c == cr ? 1.0 : 0.9);
      cairo_fill(c);
    }
  };
  for (const Tower& t : towers) {
    // Window rows are 22 pixels apart and stop short of the ground. The keep, with top 190 and
    // ground 332, gets 102 / 22 = 4 plus 1, so 5 rows; a tower with top 256 gets 2. One random
    // number is drawn per row whether or not the window is lit.
    const int rows = static_cast<int>((ground - t.top - 40) / 22) + 1;
    for (int r = 0; r < rows; ++r)
      if (rng.next() < 0.8) window(t.cx - 1.5, t.top + 10 + r * 22, 3.5, 7);
  }
  for (double x = 872; x < 1034; x += 19)
    if (rng.next() < 0.6) window(x, ground - 24, 3, 6);
  window(keep.cx - 6, ground - 20, 12, 20);  // the gate
  // Rose window on the keep.
  for (cairo_t* c : {cr, gctx.get()}) {
    cairo_arc(c, keep.cx, keep.top + 16, 5.5, 0, 2 * kPi);
    set_colour(c, rgb(0xffe08c));
    cairo_fill(c);
  }
  blur(glow.get(), 8);
  composite(cr, glow, 0.9);
}

// Glowing crystals hanging from the underside of a rock made by paint_rock.
void paint_crystals(cairo_t* cr, Rng& rng, double cx, double top, double w, double depth) {
  Surface glow = make_surface(kW, kH, false);
  Context gctx = make_context(glow);
  for (int i = 0; i < 7; ++i) {
    // Keeps the crystals away from the rock's outer ends and guarantees a positive base for the
    // power below: at the limit, 1 - 2 * 0.36 = 0.28.
    const double u = rng.range(-0.36, 0.36);
    const double x = cx + u * w;
    // This is rock_path's flank curve solved for a horizontal offset, so cx, top, w and depth must
    // match those given to paint_rock. With u = 0.25 and depth 150 the edge lies about 86 below
    // the top; subtracting 4 % of the depth, the range of the outline's vertical jitter, starts
    // the crystal at about 80, inside the rock.
    const double y = top + depth * std::pow(1 - 2 * std::abs(u), 0.8) - 0.04 * depth;
    const double len = rng.range(12, 24);
    for (cairo_t* c : {cr, gctx.get()}) {
      cairo_move_to(c, x, y);
      cairo_line_to(c, x + 3.2, y + len * 0.35);
      cairo_line_to(c, x, y + len);
      cairo_line_to(c, x - 3.2, y + len * 0.35);
      cairo_close_path(c);
      cairo_pattern_t* p = cairo_pattern_create_linear(x, y, x, y + len);
      add_stop(p, 0, rgb(0xdaf8ff));
      add_stop(p, 1, rgb(0x3aa8e8));
      cairo_set_source(c, p);
      cairo_pattern_destroy(p);
      cairo_fill(c);
    }
  }
  blur(glow.get(), 10);
  composite(cr, glow, 0.95);
}

// x is the left edge at the lip, where the stream is 7 pixels wide. It drifts 5 pixels to the
// right on its way down and fades out completely at bottom, so its end needs no splash or cover.
void paint_waterfall(cairo_t* cr, double x, double top, double bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
  add_stop(p, 0, rgb(0xdfe9ff), 0.75);
  add_stop(p, 0.6, rgb(0xc4d4f6), 0.35);
  add_stop(p, 1, rgb(0xc4d4f6), 0);
  cairo_set_source(cr, p);
  cairo_move_to(cr, x, top);
  cairo_curve_to(cr, x + 6, top + 20, x + 4, top + 60, x + 5, bottom);
  cairo_line_to(cr, x + 13, bottom);
  cairo_curve_to(cr, x + 11, top + 60, x + 12, top + 20, x + 7, top);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void paint_embers(cairo_t* cr, Rng& rng) {
  Surface layer = make_surface(kW, kH, false);
  Context ctx = make_context(layer);
  for (int i = 0; i < 70; ++i) {
    const double x = rng.range(kBody.x + 10, kBody.right() - 10);
    // Stops the ember centres 6 pixels above the footer, which is painted afterwards and would
    // hide them.
    const double y = rng.range(330, kLauncherFooterTop - 6);
    const double r = rng.range(0.7, 1.9);
    const double a = rng.range(0.35, 0.95);
    for (cairo_t* c : {cr, ctx.get()}) {
      // A small sharp dot goes on the picture and one 2.5 times as large on the layer; once
      // blurred, the larger one becomes the halo.
      cairo_arc(c, x, y, c == cr ? r : r * 2.5, 0, 2 * kPi);
      set_colour(c, rgb(0xffc26e), a);
      cairo_fill(c);
    }
  }
  blur(layer.get(), 6);
  composite(cr, layer, 0.8);
}

// Darkens towards the edges around the middle of the canvas width. Within 260 pixels nothing
// changes; the full 0.6 lies at 760, beyond the corners, so the body's top corners end up at about
// 0.47.
void paint_vignette(cairo_t* cr) {
  cairo_pattern_t* p = cairo_pattern_create_radial(568, 380, 260, 568, 380, 760);
  add_stop(p, 0, rgb(0x000000), 0);
  add_stop(p, 1, rgb(0x000000), 0.6);
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
  cairo_paint(cr);
}

// Paints the scene from back to front, so the order of the calls decides what covers what. One
// generator runs through all the random parts: adding, removing or reordering a draw changes every
// random shape after it, even if the code for those shapes is untouched.
void paint_landscape(cairo_t* cr) {
  Rng rng(0x5eed5c1e);
  paint_sky(cr);
  paint_stars(cr, rng);
  paint_moon(cr);
  paint_rays(cr);
  paint_clouds(cr, rng,
               {{170, 236, 280, 0x8f86c4, 0.22}, {720, 214, 240, 0x9a8fd0, 0.18}, {470, 300, 220, 0xb08cc0, 0.16}}, 12);

  // Shared by all three ridges and by the choice of pine positions; it must stay a power of two
  // for make_ridge.
  const int n = 256;
  auto far = make_ridge(rng, 500, 26, {{150, 150, 230}, {390, 95, 170}, {640, 120, 200}, {1080, 110, 190}}, n);
  fill_mountains(cr, far, rgb(0x7466a0), rgb(0x4a4178), 330, 520, rgb(0xffc9a0), 0.45);
  // A watchtower on the far left peak.
  set_colour(cr, rgb(0x4f4680));
  // The tower stands at a fixed place near the peak at x 150, whose summit lies around y 350. It
  // does not follow the ridge, so a change to that peak or to earlier random draws can leave it
  // floating or buried.
  cairo_rectangle(cr, 144, 336, 9, 30);
  cairo_move_to(cr, 141, 337);
  cairo_line_to(cr, 148.5, 322);
  cairo_line_to(cr, 156, 337);
  cairo_close_path(cr);
  cairo_fill(cr);
  set_colour(cr, rgb(0xffd27a));
  cairo_rectangle(cr, 147.5, 344, 2, 4);
  cairo_fill(cr);

  paint_mist(cr, 450, 110, rgb(0xf6b890), 0.38);
  paint_clouds(cr, rng, {{300, 500, 360, 0xf5b59a, 0.28}, {860, 488, 330, 0xffc8a0, 0.3}}, 14);

  auto mid = make_ridge(rng, 566, 18, {{60, 70, 160}, {300, 90, 190}, {560, 40, 160}, {860, 80, 210}}, n);
  fill_mountains(cr, mid, rgb(0x342e62), rgb(0x1e1b3e), 470, 600, rgb(0xffb890), 0.25);

  // Floating rocks on the left, the city on the right.
  paint_rock(cr, rng, 215, 296, 56, 70);
  paint_rock(cr, rng, 282, 372, 26, 34);
  paint_rock(cr, rng, 820, 402, 34, 42);
  // The top of the city's rock. Castle and waterfall start 2 pixels lower so that they overlap the
  // rock, and the crystals repeat the rock's own measurements in order to find its underside.
  const double ground = 330;
  paint_rock(cr, rng, 952, ground, 236, 150);
  paint_crystals(cr, rng, 952, ground, 236, 150);
  paint_castle(cr, rng, ground + 2);
  paint_waterfall(cr, 1058, ground + 2, 560);

  paint_mist(cr, 540, 80, rgb(0xc08aa8), 0.3);
  auto near = make_ridge(rng, 628, 12, {{220, 40, 260}, {960, 48, 280}}, n);
  fill_mountains(cr, near, rgb(0x18142c), rgb(0x0a0916), 580, 650, rgb(0xffb890), 0.12);
  for (int i = 0; i < 22; ++i) {
    // The ridge has n + 1 points, so any index from 0 to n is valid.
    const int idx = static_cast<int>(rng.range(0, n));
    const double x = ridge_x(idx, near.size());
    // No trees behind the login panel: with it spanning x 334 to 802, those between 324 and 812
    // are dropped. They are not replaced, so fewer than 22 may appear.
    if (x > kLoginPanel.x - 10 && x < kLoginPanel.right() + 10) continue;
    // Sets the foot 6 pixels below the ridge line so that the tree does not hover where the ground
    // slopes.
    paint_pine(cr, x, near[static_cast<std::size_t>(idx)] + 6, rng.range(26, 58), rgb(0x08070f));
  }
  paint_embers(cr, rng);
  paint_vignette(cr);
}

// ---- Interface parts drawn into the artwork -------------------------------------

void paint_band_strip(cairo_t* cr) {
  paint_band(cr, {kBody.x, kLauncherBandTop, kBody.w, kBandHeight}, 0);
  paint_gem(cr, kBody.x + 24, kLauncherBandTop + kBandHeight / 2.0, 9);
  const Font name{kSansCjk, 14, true};
  const Font tag{kSansCjk, 12};
  const TextBox nb = measure_text(cr, name, kGameName);
  // Text is placed by the top of its box, so each baseline is subtracted from this shared one.
  // That keeps the 14 and 12 pixel texts level although their boxes differ in height.
  const double baseline = kLauncherBandTop + 21;
  set_colour(cr, rgb(0xecd6a2));
  draw_text(cr, name, kGameName, kBody.x + 40, baseline - nb.baseline);
  const TextBox tb = measure_text(cr, tag, "微端登录器");
  set_colour(cr, rgb(0x8d93aa));
  // Starts 8 pixels after the measured end of the name, so a longer name pushes the tag along.
  draw_text(cr, tag, "微端登录器", kBody.x + 48 + nb.w, baseline - tb.baseline);
}

// Paints the bar from y 648 to the body's bottom edge, slightly translucent so that a trace of the
// landscape remains. The bottom corners are left square here; the clip in paint_main rounds them.
void paint_footer(cairo_t* cr) {
  const double top = kLauncherFooterTop;
  cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, kBody.bottom());
  add_stop(p, 0, rgb(0x111528), 0.96);
  add_stop(p, 1, rgb(0x06070e), 0.98);
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
  cairo_rectangle(cr, kBody.x, top, kBody.w, kBody.bottom() - top);
  cairo_fill(cr);
  cairo_pattern_t* line = cairo_pattern_create_linear(kBody.x, 0, kBody.right(), 0);
  add_stop(line, 0, rgb(0xc9a257), 0);
  add_stop(line, 0.5, rgb(0xe6c27a), 0.8);
  add_stop(line, 1, rgb(0xc9a257), 0);
  cairo_set_source(cr, line);
  cairo_pattern_destroy(line);
  cairo_rectangle(cr, kBody.x, top, kBody.w, 1);
  cairo_fill(cr);

  const Font f{kSansCjk, 12};
  const std::string notice =
      "健康游戏忠告：抵制不良游戏，拒绝盗版游戏。注意自我保护，谨防受骗上当。"
      "适度游戏益脑，沉迷游戏伤身。合理安排时间，享受健康生活。";
  const TextBox nb = measure_text(cr, f, notice);
  const double baseline = top + 24;
  set_colour(cr, rgb(0x7f859e));
  // The middle of the canvas is also the middle of the body, 16 + 1104 / 2 = 568, so centring on
  // either gives the same result.
  draw_text_centred(cr, f, notice, kW / 2.0, baseline - nb.baseline);
  const std::string version = std::string("版本 ") + kClientVersion;
  const TextBox vb = measure_text(cr, f, version);
  set_colour(cr, rgb(0x9aa0b8));
  // Aligned to the right: the measured width is subtracted so that the text ends 18 pixels from
  // the body's edge, whatever the version's length.
  draw_text(cr, f, version, kBody.right() - 18 - vb.w, baseline - vb.baseline);
}

void paint_diamond(cairo_t* cr, double x, double y, double r, Rgb c) {
  cairo_move_to(cr, x, y - r);
  cairo_line_to(cr, x + r, y);
  cairo_line_to(cr, x, y + r);
  cairo_line_to(cr, x - r, y);
  cairo_close_path(cr);
  set_colour(cr, c);
  cairo_fill(cr);
}

// Builds the panel from the outside in: shadow, glass, rims, caption and finally the page's
// rectangle. page_colour fills the area where the login page will appear.
void paint_login_panel(cairo_t* cr, Rgb page_colour) {
  const Rect p = kLoginPanel;
  // Shadow, glass, double gold rim.
  Surface shadow = make_surface(kW, kH, false);
  {
    Context ctx = make_context(shadow);
    rounded_rect(ctx.get(), p.x, p.y + 6, p.w, p.h, 12);
    set_colour(ctx.get(), rgb(0x000000), 0.7);
    cairo_fill(ctx.get());
  }
  blur(shadow.get(), 16);
  composite(cr, shadow);

  rounded_rect(cr, p.x + 0.5, p.y + 0.5, p.w - 1, p.h - 1, 10);
  cairo_pattern_t* glass = cairo_pattern_create_linear(0, p.y, 0, p.bottom());
  add_stop(glass, 0, rgb(0x1a2144), 0.88);
  add_stop(glass, 1, rgb(0x080b1a), 0.92);
  cairo_set_source(cr, glass);
  cairo_pattern_destroy(glass);
  // Keeps the outline so that the rim is stroked along exactly the same path.
  cairo_fill_preserve(cr);
  cairo_pattern_t* rim = cairo_pattern_create_linear(0, p.y, 0, p.bottom());
  add_stop(rim, 0, rgb(0xf3d48e));
  add_stop(rim, 0.5, rgb(0xb88c44));
  add_stop(rim, 1, rgb(0x7a5a2a));
  cairo_set_source(cr, rim);
  cairo_pattern_destroy(rim);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  rounded_rect(cr, p.x + 4.5, p.y + 4.5, p.w - 9, p.h - 9, 7);
  set_colour(cr, rgb(0xffdca0), 0.18);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // The four combinations are the corners of the inner rim, where the diamonds hide the rounded
  // bends.
  for (double x : {p.x + 4.5, p.right() - 4.5})
    for (double y : {p.y + 4.5, p.bottom() - 4.5}) paint_diamond(cr, x, y, 4, rgb(0xe6c27a));

  // Caption of the panel, with ornamental lines to either side.
  const Font f{kSansCjk, 16, true, 4};
  const std::string caption = "账号登录";
  const TextBox cb = measure_text(cr, f, caption);
  const double cx = p.x + p.w / 2.0;
  const double baseline = kLoginPage.y - 12;
  set_colour(cr, rgb(0x000000), 0.6);
  // The same caption one pixel lower in black; the gold text drawn over it leaves a thin shadow
  // below.
  draw_text_centred(cr, f, caption, cx, baseline - cb.baseline + 1);
  set_colour(cr, rgb(0xf3dca4));
  draw_text_centred(cr, f, caption, cx, baseline - cb.baseline);
  const double line_y = baseline - cb.baseline + cb.h / 2 + 0.5;
  for (int side : {-1, 1}) {
    // x0 is the end next to the caption and x1 the outer end, where the line fades out. For a
    // caption 80 wide the left line runs from 514 out to 408, so x1 is smaller there; hence the
    // min and abs when the rectangle is built.
    const double x0 = cx + side * (cb.w / 2 + 14);
    const double x1 = cx + side * (cb.w / 2 + 120);
    cairo_pattern_t* lp = cairo_pattern_create_linear(x0, 0, x1, 0);
    add_stop(lp, 0, rgb(0xe6c27a), 0.9);
    add_stop(lp, 1, rgb(0xe6c27a), 0);
    cairo_set_source(cr, lp);
    cairo_pattern_destroy(lp);
    cairo_rectangle(cr, std::min(x0, x1), line_y, std::abs(x1 - x0), 1);
    cairo_fill(cr);
    paint_diamond(cr, x0 - side * 5, line_y + 0.5, 3, rgb(0xe6c27a));
  }

  // The page's own rectangle: the colour shown until the page has loaded.
  set_colour(cr, rgb(0xc9a257), 0.45);
  // At 1.5 pixels outside the page, a line of width 1 covers the span from 1 to 2 pixels out, so
  // it leaves a narrow gap and the page's fill does not cut into it.
  cairo_rectangle(cr, kLoginPage.x - 1.5, kLoginPage.y - 1.5, kLoginPage.w + 3, kLoginPage.h + 3);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  set_colour(cr, page_colour);
  cairo_rectangle(cr, kLoginPage.x, kLoginPage.y, kLoginPage.w, kLoginPage.h);
  cairo_fill(cr);
}

// Draws the game's name as layered outlines of one text path, with the subtitle below it. The
// position comes from the measured width, so a different name stays centred, but the size is fixed
// and a long one could outgrow the body.
void paint_logo_text(cairo_t* cr) {
  const Font f{kSerifCjk, 58, true, 6};
  const Font sub{kSansLatin, 13, true, 5};
  const TextBox box = measure_text(cr, f, kGameName);
  const double x = (kW - box.w) / 2.0;
  const double baseline = 160;
  const double y = baseline - box.baseline;

  // Outer glow.
  Surface glow = make_surface(kW, kH, false);
  {
    Context ctx = make_context(glow);
    text_path(ctx.get(), f, kGameName, x, y);
    set_colour(ctx.get(), rgb(0xffa040), 0.9);
    cairo_set_line_width(ctx.get(), 10);
    // Stroking and filling the same path gives letters thickened by 5 pixels all round, enough to
    // remain visible behind the face after the blur.
    cairo_stroke_preserve(ctx.get());
    cairo_fill(ctx.get());
  }
  blur(glow.get(), 14);
  composite(cr, glow, 0.55);

  // Dark outline, then the gold face with a highlight edge.
  text_path(cr, f, kGameName, x, y + 2);
  set_colour(cr, rgb(0x1a0c02), 0.8);
  cairo_set_line_width(cr, 7);
  // Rounds the corners of the wide strokes, which would otherwise form spikes at sharp angles in
  // the characters. The setting stays on cr and so also applies to strokes made after this
  // function.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  text_path(cr, f, kGameName, x, y);
  cairo_set_line_width(cr, 4);
  set_colour(cr, rgb(0x5a3208));
  // The stroke lies half inside the letters. The gold fill that follows covers that inner half and
  // leaves a brown edge about 2 pixels wide.
  cairo_stroke_preserve(cr);
  // Tied to the baseline so that the shading covers the height of the letters. The close stops at
  // 0.42 and 0.55 turn quickly from light to dark, which gives the look of polished metal.
  cairo_pattern_t* face = cairo_pattern_create_linear(0, baseline - 52, 0, baseline + 6);
  add_stop(face, 0, rgb(0xfffbe6));
  add_stop(face, 0.42, rgb(0xf8d27c));
  add_stop(face, 0.55, rgb(0xd99a38));
  add_stop(face, 1, rgb(0x8a5418));
  cairo_set_source(cr, face);
  cairo_pattern_destroy(face);
  cairo_fill_preserve(cr);
  set_colour(cr, rgb(0xfff4c8), 0.55);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);

  // Subtitle between two thin rules.
  const TextBox sb = measure_text(cr, sub, kGameSubtitle);
  const double sy = baseline + 26;
  set_colour(cr, rgb(0x000000), 0.6);
  draw_text_centred(cr, sub, kGameSubtitle, kW / 2.0, sy - sb.baseline + 1);
  set_colour(cr, rgb(0xf0dcb0));
  draw_text_centred(cr, sub, kGameSubtitle, kW / 2.0, sy - sb.baseline);
  for (int side : {-1, 1}) {
    const double x0 = kW / 2.0 + side * (sb.w / 2 + 12);
    const double x1 = kW / 2.0 + side * (sb.w / 2 + 90);
    cairo_pattern_t* lp = cairo_pattern_create_linear(x0, 0, x1, 0);
    add_stop(lp, 0, rgb(0xf0dcb0), 0.85);
    add_stop(lp, 1, rgb(0xf0dcb0), 0);
    cairo_set_source(cr, lp);
    cairo_pattern_destroy(lp);
    cairo_rectangle(cr, std::min(x0, x1), sy - 5, std::abs(x1 - x0), 1);
    cairo_fill(cr);
  }
}

// The crest that rises above the body's top edge: the game's gem with wings.
void crest_path_wings(cairo_t* cr, double cx, double cy) {
  for (int side : {-1, 1}) {
    const double s = side;
    cairo_move_to(cr, cx + s * 22, cy - 8);
    cairo_curve_to(cr, cx + s * 50, cy - 26, cx + s * 80, cy - 22, cx + s * 104, cy - 34);
    cairo_curve_to(cr, cx + s * 92, cy - 16, cx + s * 70, cy - 4, cx + s * 40, cy - 2);
    cairo_curve_to(cr, cx + s * 62, cy + 2, cx + s * 78, cy + 4, cx + s * 88, cy + 0);
    cairo_curve_to(cr, cx + s * 74, cy + 14, cx + s * 48, cy + 16, cx + s * 22, cy + 10);
    cairo_close_path(cr);
  }
}

// The wings begin 22 pixels from the centre and the gem is painted last with size 34, which hides
// their inner ends.
void paint_crest(cairo_t* cr) {
  const double cx = kW / 2.0;
  const double cy = kLauncherBandTop + 4;
  crest_path_wings(cr, cx, cy);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - 34, 0, cy + 16);
  add_stop(p, 0, rgb(0xfff0c0));
  add_stop(p, 0.5, rgb(0xd9a94e));
  add_stop(p, 1, rgb(0x7a5420));
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
  cairo_fill_preserve(cr);
  set_colour(cr, rgb(0x2a1806), 0.9);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  paint_gem(cr, cx, cy, 34);
}

// The crest as a flat shape in whatever colour the caller has set, used for the shadow. Its centre
// and radius have to match paint_crest, or the shadow would not lie under the crest.
void crest_silhouette(cairo_t* cr) {
  const double cx = kW / 2.0;
  const double cy = kLauncherBandTop + 4;
  crest_path_wings(cr, cx, cy);
  // The wings are filled separately from the disc. Being mirrored, they run in opposite
  // directions, and in a single path one of them would cancel out where it overlaps the disc.
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, 34, 0, 2 * kPi);
  cairo_fill(cr);
}

// Paints the rectangular artwork on its own surface first, then assembles the window on a second
// one: shadow, artwork cut to the rounded body, border lines and crest. The shadow and crest go
// straight to the second surface because they extend beyond the body and the clip would cut them
// off.
Surface paint_main(Rgb page_colour) {
  Surface art = make_surface(kW, kH, false);
  {
    Context ctx = make_context(art);
    cairo_t* cr = ctx.get();
    paint_landscape(cr);
    paint_footer(cr);
    paint_logo_text(cr);
    paint_login_panel(cr, page_colour);
    paint_band_strip(cr);
  }

  Surface out = make_surface(kW, kH, false);
  Context ctx = make_context(out);
  cairo_t* cr = ctx.get();
  // A soft shadow that stays below half opacity, so that without a compositor
  // (where the shape is cut at 50 %) the window keeps its rounded outline.
  Surface shadow = make_surface(kW, kH, false);
  {
    Context sctx = make_context(shadow);
    set_colour(sctx.get(), rgb(0x000000), 1.0);
    // Narrower than the body by 2 pixels on each side and shifted down, it ends 3 pixels below the
    // body's bottom edge, so most of the visible shadow falls underneath.
    rounded_rect(sctx.get(), kBody.x + 2, kBody.y + 5, kBody.w - 4, kBody.h - 2, kLauncherBodyRadius);
    cairo_fill(sctx.get());
    crest_silhouette(sctx.get());
  }
  blur(shadow.get(), 14);
  composite(cr, shadow, 0.42);

  rounded_rect(cr, kBody.x, kBody.y, kBody.w, kBody.h, kLauncherBodyRadius);
  // Saving does not affect the current path, so the outline just made is still there to clip with.
  // The matching restore removes both the clip and the operator; without it the crest would be cut
  // at the body's top edge.
  cairo_save(cr);
  cairo_clip(cr);
  // Replaces the shadow inside the body instead of blending with it, so the artwork's own pixels
  // arrive unchanged.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, art.get(), 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);

  // Outer dark line and inner gold line, matching the band's top rows.
  cairo_set_line_width(cr, 1);
  // Insets of 0.5 and 1.5 put the centres of the two one-pixel lines on pixel centres, so their
  // straight parts come out sharp and directly next to each other.
  rounded_rect(cr, kBody.x + 0.5, kBody.y + 0.5, kBody.w - 1, kBody.h - 1, kLauncherBodyRadius);
  set_colour(cr, border_colour(0));
  cairo_stroke(cr);
  rounded_rect(cr, kBody.x + 1.5, kBody.y + 1.5, kBody.w - 3, kBody.h - 3, kLauncherBodyRadius - 1);
  set_colour(cr, border_colour(1));
  cairo_stroke(cr);
  paint_crest(cr);
  return out;
}

// ---- Link buttons ---------------------------------------------------------------

void paint_link_button(cairo_t* cr, Rect r, const char* caption, bool pressed) {
  const double shift = pressed ? 1 : 0;
  rounded_rect(cr, 1.5, 1.5 + shift, r.w - 3, r.h - 3, 5);
  set_colour(cr, rgb(0x000000), 0.5);
  cairo_fill(cr);
  // The height is reduced by 2 to leave room for that move: with r.h = 38 the outline runs from
  // 0.5 to 36.5 normally and from 1.5 to 37.5 when pressed, still inside the picture.
  rounded_rect(cr, 0.5, 0.5 + shift, r.w - 1, r.h - 2, 5);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, r.h);
  add_stop(p, 0, rgb(pressed ? 0x5a1c22 : 0x9c2f36));
  add_stop(p, 0.5, rgb(pressed ? 0x451219 : 0x74202a));
  add_stop(p, 1, rgb(pressed ? 0x2e0b10 : 0x4a1219));
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
  cairo_fill_preserve(cr);
  cairo_pattern_t* rim = cairo_pattern_create_linear(0, 0, 0, r.h);
  add_stop(rim, 0, rgb(0xf6da98));
  add_stop(rim, 1, rgb(0x9a6e30));
  cairo_set_source(cr, rim);
  cairo_pattern_destroy(rim);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  if (!pressed) {  // gloss on the upper half
    rounded_rect(cr, 3, 3, r.w - 6, r.h / 2.0 - 3, 4);
    set_colour(cr, rgb(0xffffff), 0.1);
    cairo_fill(cr);
  }
  const Font f{kSansCjk, 15, true, 1};
  const TextBox box = measure_text(cr, f, caption);
  const double x = (r.w - box.w) / 2;
  // Centres the caption in the face, which is shorter than the picture. A box 21 high in a button
  // of 38 starts at 8, or at 9 when pressed.
  const double y = (r.h - 1 - box.h) / 2 + shift;
  set_colour(cr, rgb(0x000000), 0.7);
  draw_text(cr, f, caption, x, y + 1);
  set_colour(cr, pressed ? rgb(0xe0c890) : rgb(0xfff0cc));
  draw_text(cr, f, caption, x, y);
}

}  // namespace

// Produces the launcher's background and a normal and a pressed picture for each of its buttons.
// The background is painted first because the buttons are cut from it, and is handed over last.
std::vector<Picture> paint_launcher_pictures() {
  const Rgb page = rgb(kLoginCenterRgb);
  Surface main = paint_main(page);
  std::vector<Picture> out;
  for (const LauncherLink& link : launcher_links()) {
    // Keeps the links whose type lies from kLinkOpen to kLinkClose. This relies on the order of
    // those values, with kLinkMinimise between them; other links, such as the embedded page, have
    // no pictures.
    if (link.type < kLinkOpen || link.type > kLinkClose) continue;
    for (bool pressed : {false, true}) {
      // Each picture is the artwork under the button with the button on it.
      Surface s = crop(main.get(), link.rect);
      Context ctx = make_context(s);
      // The crop has its own origin, so the button's position in the window must not be applied
      // again.
      const Rect local{0, 0, link.rect.w, link.rect.h};
      // Minimise and close sit on the band. Their second picture is the
      // lit face: the launcher shows it while pressed, while the chat
      // window shows config/7_d.png as its close button's normal face.
      const int band_row = link.rect.y - kLauncherBandTop;
      // Used for the two band buttons; link buttons take the pressed flag directly.
      const ButtonState state = pressed ? ButtonState::Hover : ButtonState::Normal;
      if (link.type == kLinkOpen)
        paint_link_button(ctx.get(), local, link.caption, pressed);
      else
        paint_band_button(ctx.get(), local, band_row, link.type == kLinkMinimise ? Glyph::Minimise : Glyph::Close,
                          state);
      // The link's number forms the file name: number 7 gives config/7_n.png and config/7_d.png.
      out.push_back({"config/" + std::to_string(link.number) + (pressed ? "_d.png" : "_n.png"), std::move(s)});
    }
  }
  // Moving the surface away must wait until the loop is done, since each crop reads from it.
  out.push_back({"config/main1.png", std::move(main)});
  return out;
}

}  // namespace skingen
