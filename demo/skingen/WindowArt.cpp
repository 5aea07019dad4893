// Pictures of the game window, its account bar and the chat window.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Art.h"

namespace skingen {

namespace {

constexpr double kPi = std::numbers::pi;

const Rgb kGold = rgb(0xc9a257);
const Rgb kGoldLight = rgb(0xf0d392);
const Rgb kGlyph = rgb(0xcdd3e2);

// Draws one symbol in the caller's current colour and line style, centred near (cx, cy). It sets
// neither itself, so draw_glyph can run it twice, once for the shadow and once for the symbol.
void stroke_glyph(cairo_t* cr, Glyph g, double cx, double cy) {
  // Cairo keeps the path outside its saved state, so a leftover path from earlier drawing would
  // otherwise be stroked along with the symbol.
  cairo_new_path(cr);
  switch (g) {
    case Glyph::Close:
      cairo_move_to(cr, cx - 4.5, cy - 4.5);
      cairo_line_to(cr, cx + 4.5, cy + 4.5);
      cairo_move_to(cr, cx + 4.5, cy - 4.5);
      cairo_line_to(cr, cx - 4.5, cy + 4.5);
      cairo_stroke(cr);
      break;
    case Glyph::Minimise:
      cairo_move_to(cr, cx - 5, cy + 3.5);
      cairo_line_to(cr, cx + 5, cy + 3.5);
      cairo_stroke(cr);
      break;
    case Glyph::Maximise:
      cairo_rectangle(cr, cx - 5, cy - 4.5, 10, 9);
      cairo_stroke(cr);
      // A second line one unit below the top edge merges with it at the 1.5 line width, giving the
      // window outline a thick title bar.
      cairo_move_to(cr, cx - 5, cy - 3.5);
      cairo_line_to(cr, cx + 5, cy - 3.5);
      cairo_stroke(cr);
      break;
    case Glyph::Restore:
      // The rear window is an open line that stops at the front one: it starts just above the
      // front's top edge (cy - 3) and ends on its right edge (cx + 3), so no hidden part shows
      // through.
      cairo_move_to(cr, cx - 2.5, cy - 3.5);
      cairo_line_to(cr, cx - 2.5, cy - 6);
      cairo_line_to(cr, cx + 5.5, cy - 6);
      cairo_line_to(cr, cx + 5.5, cy + 1);
      cairo_line_to(cr, cx + 3, cy + 1);
      cairo_stroke(cr);
      cairo_rectangle(cr, cx - 5.5, cy - 3, 8.5, 7.5);
      cairo_stroke(cr);
      break;
    case Glyph::Hide:
      // An eye, struck through.
      cairo_move_to(cr, cx - 6.5, cy);
      cairo_curve_to(cr, cx - 3.5, cy - 5, cx + 3.5, cy - 5, cx + 6.5, cy);
      cairo_curve_to(cr, cx + 3.5, cy + 5, cx - 3.5, cy + 5, cx - 6.5, cy);
      cairo_close_path(cr);
      cairo_stroke(cr);
      // The stroke before this cleared the path, so the pupil starts a figure of its own with no
      // line joining it to the eyelids.
      cairo_arc(cr, cx, cy, 1.8, 0, 2 * kPi);
      cairo_fill(cr);
      cairo_move_to(cr, cx - 5.5, cy + 5.5);
      cairo_line_to(cr, cx + 5.5, cy - 5.5);
      cairo_stroke(cr);
      break;
    case Glyph::Gear: {
      const int teeth = 8;
      // Sixteen steps of 22.5 degrees: even steps are teeth at radius 6.6, odd ones gaps at 4.8.
      // cairo_arc draws a line from the current point to its own start, and those lines form the
      // sides of the teeth.
      for (int i = 0; i < teeth * 2; ++i) {
        const double a0 = kPi * 2 * i / (teeth * 2);
        const double a1 = kPi * 2 * (i + 1) / (teeth * 2);
        const double r = (i % 2 == 0) ? 6.6 : 4.8;
        if (i == 0) cairo_move_to(cr, cx + r * std::cos(a0), cy + r * std::sin(a0));
        cairo_arc(cr, cx, cy, r, a0, a1);
      }
      cairo_close_path(cr);
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx, cy, 2.2, 0, 2 * kPi);
      // The outline and the hub circle run in the same direction, so the default winding rule
      // would fill the hub. Under even-odd it stays a hole.
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      cairo_fill(cr);
      // Back to Cairo's default rule, so that a later fill does not inherit even-odd.
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
      break;
    }
  }
}

// Glyph with a soft dark shadow one pixel below it.
void draw_glyph(cairo_t* cr, Glyph g, double cx, double cy, Rgb colour) {
  cairo_save(cr);
  cairo_set_line_width(cr, g == Glyph::Close ? 1.8 : 1.5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  set_colour(cr, rgb(0x000000), 0.55);
  // The shadow has to come first, as the coloured symbol then covers all of it but the lower
  // fringe.
  stroke_glyph(cr, g, cx, cy + 1);
  set_colour(cr, colour);
  stroke_glyph(cr, g, cx, cy);
  cairo_restore(cr);
}

// The rounded face behind a hovered or pressed title-band button.
void draw_face(cairo_t* cr, Rect r, ButtonState s, bool danger) {
  // At rest there is no face, and the band painted beforehand shows alone.
  if (s == ButtonState::Normal) return;
  // With the path on half pixels, the one-pixel outline covers whole pixels instead of blurring
  // over two, given a rectangle at whole coordinates.
  rounded_rect(cr, r.x + 1.5, r.y + 1.5, r.w - 3, r.h - 3, 4);
  if (danger) {
    // Gradient points are in drawing coordinates, not relative to the button, so they must follow
    // r to wherever the button sits on the sheet.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, r.y, 0, r.bottom());
    // Normal has already returned, so anything but Hover is the pressed state here.
    const bool hover = s == ButtonState::Hover;
    add_stop(p, 0, rgb(hover ? 0xe0555a : 0xa8303a));
    add_stop(p, 1, rgb(hover ? 0xa8262e : 0x7a1c24));
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern once it is the source, so this only gives
    // up ours.
    cairo_pattern_destroy(p);
    // Every branch fills with the path preserved and then sets the outline colour, because the
    // stroke at the end is shared by all three.
    cairo_fill_preserve(cr);
    set_colour(cr, rgb(0xffb0a0), hover ? 0.55 : 0.3);
  } else if (s == ButtonState::Hover) {
    set_colour(cr, rgb(0xffffff), 0.13);
    cairo_fill_preserve(cr);
    set_colour(cr, kGold, 0.6);
  } else {
    set_colour(cr, rgb(0x000000), 0.38);
    cairo_fill_preserve(cr);
    set_colour(cr, kGold, 0.4);
  }
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// The pressed colour is darker than the resting one and hover is pure white, so the symbol follows
// the face in brightness.
Rgb glyph_colour(ButtonState s) {
  switch (s) {
    case ButtonState::Hover:
      return rgb(0xffffff);
    case ButtonState::Pressed:
      return rgb(0xaab2c6);
    default:
      return kGlyph;
  }
}

// Same layers as paint_band_button, but the gear sits at a fixed distance from the left edge to
// leave room for the arrow, so it cannot use the centred version.
void paint_settings_button(cairo_t* cr, Rect r, ButtonState s) {
  paint_band(cr, r, kTitleButtonY);
  draw_face(cr, r, s, false);
  // A pressed button moves its gear and arrow one pixel right and down, while the face stays where
  // it is.
  const double shift = s == ButtonState::Pressed ? 1 : 0;
  const Rgb c = glyph_colour(s);
  draw_glyph(cr, Glyph::Gear, r.x + 17 + shift, r.y + r.h / 2.0 + shift, c);
  // A small drop-down arrow after the gear.
  const double ax = r.x + 31 + shift;
  const double ay = r.y + r.h / 2.0 + shift;
  // Pass 0 fills the arrow one pixel lower as a shadow, pass 1 fills it in place. The triangle is
  // 7 wide and 4 high, with its tip at ay + 2.5.
  for (int pass = 0; pass < 2; ++pass) {
    cairo_move_to(cr, ax - 3.5, ay - 1.5 + (pass == 0 ? 1 : 0));
    cairo_line_to(cr, ax + 3.5, ay - 1.5 + (pass == 0 ? 1 : 0));
    cairo_line_to(cr, ax, ay + 2.5 + (pass == 0 ? 1 : 0));
    cairo_close_path(cr);
    if (pass == 0)
      set_colour(cr, rgb(0x000000), 0.55);
    else
      set_colour(cr, c);
    cairo_fill(cr);
  }
}

// Caption buttons: the client draws the caption, the picture is the face only.
void paint_text_button(cairo_t* cr, Rect r, ButtonState s) {
  paint_band(cr, r, kTitleButtonY);
  rounded_rect(cr, r.x + 2.5, r.y + 2.5, r.w - 5, r.h - 5, 4);
  // Unlike draw_face, the normal state also gets a faint fill and outline, so the button can be
  // recognised at rest. Each case leaves the outline colour set for the stroke below.
  switch (s) {
    case ButtonState::Normal:
      set_colour(cr, rgb(0xffffff), 0.04);
      cairo_fill_preserve(cr);
      set_colour(cr, kGold, 0.32);
      break;
    case ButtonState::Hover:
      set_colour(cr, rgb(0xffffff), 0.13);
      cairo_fill_preserve(cr);
      set_colour(cr, kGoldLight, 0.8);
      break;
    case ButtonState::Pressed:
      set_colour(cr, rgb(0x000000), 0.38);
      cairo_fill_preserve(cr);
      set_colour(cr, kGold, 0.55);
      break;
  }
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// The eight frame pieces, pixel by pixel.
void paint_frame_piece(cairo_t* cr, Sprite s, Rect r) {
  // x and y count from the piece's own corner, so its colours do not depend on where the sheet
  // places it.
  for (int y = 0; y < r.h; ++y) {
    for (int x = 0; x < r.w; ++x) {
      Rgb c{};
      switch (s) {
        case Sprite::FrameTop:
          c = band_row_colour(y);
          break;
        case Sprite::FrameTopLeft:
        case Sprite::FrameTopRight: {
          // Distance from the outer side edge, which lets both top corners share the code below.
          // On a right corner 8 wide, x = 7 gives 0 and x = 6 gives 1.
          const int d = s == Sprite::FrameTopLeft ? x : r.w - 1 - x;
          if (y == 0 || d == 0)
            c = border_colour(0);
          else if (d == 1)
            c = border_colour(1);
          else
            c = band_row_colour(y);
          break;
        }
        case Sprite::FrameLeft:
          // Index 0 is the outermost line. The right and bottom pieces count from their far side
          // to keep that order.
          c = border_colour(x);
          break;
        case Sprite::FrameRight:
          c = border_colour(r.w - 1 - x);
          break;
        case Sprite::FrameBottom:
          c = border_colour(r.h - 1 - y);
          break;
        case Sprite::FrameBottomLeft:
          c = border_colour(std::min(x, r.h - 1 - y));
          break;
        case Sprite::FrameBottomRight:
          c = border_colour(std::min(r.w - 1 - x, r.h - 1 - y));
          break;
        default:
          break;
      }
      set_colour(cr, c);
      // A unit square at whole coordinates covers exactly one pixel, so neighbouring colours do
      // not blend.
      cairo_rectangle(cr, r.x + x, r.y + y, 1, 1);
      cairo_fill(cr);
    }
  }
}

// Paints each entry of the sheet once per state. The sheet alone decides positions and counts;
// this function only chooses the painter for each sprite.
Surface paint_style_sheet(const SpriteSheet& sheet) {
  Surface surface = make_surface(sheet.width, sheet.height, true);
  Context ctx = make_context(surface);
  cairo_t* cr = ctx.get();
  // Black remains wherever no entry paints, such as the rows between states.
  set_colour(cr, rgb(0x000000));
  cairo_paint(cr);
  for (const SpriteEntry& e : sheet.entries) {
    for (int i = 0; i < e.states; ++i) {
      // States are stacked downwards with e.interval rows between them: y = 5, h = 20 and interval
      // 2 give tops at 5, 27 and 49.
      const Rect r{e.rect.x, e.rect.y + i * (e.rect.h + e.interval), e.rect.w, e.rect.h};
      // The order in the sheet is normal, pressed, hover, which is easy to mix up. Changing it
      // here would show the wrong picture for a state.
      const ButtonState state = i == 0 ? ButtonState::Normal : i == 1 ? ButtonState::Pressed : ButtonState::Hover;
      switch (e.sprite) {
        case Sprite::Close:
          paint_band_button(cr, r, kTitleButtonY, Glyph::Close, state);
          break;
        case Sprite::Maximise:
          paint_band_button(cr, r, kTitleButtonY, Glyph::Maximise, state);
          break;
        case Sprite::Restore:
          paint_band_button(cr, r, kTitleButtonY, Glyph::Restore, state);
          break;
        case Sprite::Minimise:
          paint_band_button(cr, r, kTitleButtonY, Glyph::Minimise, state);
          break;
        case Sprite::BossKey:
          paint_band_button(cr, r, kTitleButtonY, Glyph::Hide, state);
          break;
        case Sprite::Settings:
          paint_settings_button(cr, r, state);
          break;
        case Sprite::TextButton:
          paint_text_button(cr, r, state);
          break;
        default:
          // Frame pieces have no state-dependent look, so the state is not passed on.
          paint_frame_piece(cr, e.sprite, r);
          break;
      }
    }
  }
  return surface;
}

Surface paint_logo() {
  Surface surface = make_surface(kLogoSize, kLogoSize, true);
  Context ctx = make_context(surface);
  paint_band(ctx.get(), {0, 0, kLogoSize, kLogoSize}, kLogoY);
  // The radius stops one pixel short of the picture's edge, because the rim's outline is stroked
  // half outside its path.
  paint_gem(ctx.get(), kLogoSize / 2.0, kLogoSize / 2.0, kLogoSize / 2.0 - 1);
  return surface;
}

// Chat button: a pill carrying the agent's name (drawn by the client).
Surface paint_chat_button(bool pressed) {
  const Rect r{0, 0, kChatButtonWidth, kChatButtonHeight};
  Surface surface = make_surface(r.w, r.h, true);
  Context ctx = make_context(surface);
  cairo_t* cr = ctx.get();
  paint_band(cr, r, kChatButtonBandRow);
  // A radius of half the path's height turns both ends into half circles.
  rounded_rect(cr, 0.5, 0.5, r.w - 1, r.h - 1, (r.h - 1) / 2.0);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, r.h);
  add_stop(p, 0, rgb(pressed ? 0x1b4a63 : 0x32789a));
  add_stop(p, 1, rgb(pressed ? 0x11303f : 0x1b4a63));
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
  cairo_fill_preserve(cr);
  set_colour(cr, rgb(0x9fdcf2), pressed ? 0.4 : 0.7);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // A speech bubble at the left end.
  const double bx = 7 + (pressed ? 1 : 0);
  // The bubble follows the press by one pixel in each direction.
  const double by = 5 + (pressed ? 1 : 0);
  rounded_rect(cr, bx, by, 12, 8, 3);
  cairo_move_to(cr, bx + 3, by + 7);
  cairo_line_to(cr, bx + 2, by + 11);
  cairo_line_to(cr, bx + 6.5, by + 7);
  cairo_close_path(cr);
  set_colour(cr, rgb(0xffffff), 0.85);
  cairo_fill(cr);
  return surface;
}

// Account-bar toggle: a small square with a chevron.
Surface paint_toggle(bool pressed) {
  const Rect r{0, 0, kToggleSize, kToggleSize};
  Surface surface = make_surface(r.w, r.h, true);
  Context ctx = make_context(surface);
  cairo_t* cr = ctx.get();
  paint_band(cr, r, kToggleBandRow);
  rounded_rect(cr, 1.5, 1.5, r.w - 3, r.h - 3, 3);
  // Pressed darkens the band beneath with translucent black, at rest a little white lightens it.
  set_colour(cr, pressed ? rgb(0x000000) : rgb(0xffffff), pressed ? 0.35 : 0.08);
  cairo_fill_preserve(cr);
  set_colour(cr, kGold, pressed ? 0.5 : 0.7);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  const double s = pressed ? 1 : 0;
  // The chevron is left open and only stroked, pointing down with its tip at (9, 11) before the
  // shift.
  cairo_move_to(cr, 5 + s, 7 + s);
  cairo_line_to(cr, 9 + s, 11 + s);
  cairo_line_to(cr, 13 + s, 7 + s);
  cairo_set_line_width(cr, 1.8);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  set_colour(cr, kGoldLight);
  cairo_stroke(cr);
  return surface;
}

// Paints the bar without its buttons. paint_window_pictures cuts the button backgrounds out of the
// result, so a change here shows up in those pictures too.
void paint_account_bar_background(cairo_t* cr) {
  const double w = kAccountBarWidth;
  const double h = kAccountBarHeight;
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
  add_stop(p, 0, rgb(0x222a4a));
  add_stop(p, 1, rgb(0x0f1426));
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
  cairo_paint(cr);
  cairo_set_line_width(cr, 1);
  set_colour(cr, border_colour(0));
  // Insets of 0.5 and 1.5 put the two one-pixel frames on the outermost pixel ring and the one
  // just inside it.
  cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
  cairo_stroke(cr);
  set_colour(cr, border_colour(1), 0.8);
  cairo_rectangle(cr, 1.5, 1.5, w - 3, h - 3);
  cairo_stroke(cr);

  const Font label{kSansCjk, 12, true};
  set_colour(cr, rgb(0xd9c08a));
  draw_text(cr, label, "当前服务器", 12, 12);
  draw_text(cr, label, "选择服务器", 12, 38);
  // The inset behind the read-only server field, which is drawn transparent.
  rounded_rect(cr, 100.5, 8.5, 128, 22, 3);
  set_colour(cr, rgb(0x080b16), 0.9);
  cairo_fill_preserve(cr);
  set_colour(cr, kGold, 0.35);
  cairo_stroke(cr);
}

// A face with a caption for the account bar's buttons (their own caption is empty).
void paint_bar_button(cairo_t* cr, Rect face, const char* caption, Rgb top, Rgb bottom, bool pressed) {
  rounded_rect(cr, face.x + 0.5, face.y + 0.5, face.w - 1, face.h - 1, 4);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, face.y, 0, face.bottom());
  // When pressed, the gradient starts at the colour where the normal one ends and goes on to a mix
  // with black, so the whole face turns darker.
  add_stop(p, 0, pressed ? bottom : top);
  add_stop(p, 1, pressed ? mix(bottom, rgb(0x000000), 0.3) : bottom);
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
  cairo_fill_preserve(cr);
  set_colour(cr, kGoldLight, pressed ? 0.45 : 0.75);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  const Font f{kSansCjk, 12, true};
  // The caption is measured to centre it: a text 24 wide on a face 60 wide starts 18 from the
  // left.
  const TextBox box = measure_text(cr, f, caption);
  const double shift = pressed ? 1 : 0;
  set_colour(cr, rgb(0x000000), 0.5);
  draw_text(cr, f, caption, face.x + (face.w - box.w) / 2 + shift, face.y + (face.h - box.h) / 2 + 1 + shift);
  set_colour(cr, rgb(0xfff3d6));
  draw_text(cr, f, caption, face.x + (face.w - box.w) / 2 + shift, face.y + (face.h - box.h) / 2 + shift);
}

}  // namespace

// Lays band, face and symbol over one another in that order. The face is partly translucent in
// most states, so the band must already be there.
void paint_band_button(cairo_t* cr, Rect r, int band_row, Glyph g, ButtonState s) {
  paint_band(cr, r, band_row);
  draw_face(cr, r, s, g == Glyph::Close);
  const double shift = s == ButtonState::Pressed ? 1 : 0;
  // Close stays white when pressed, where the other symbols dim, since its face is red rather than
  // a tint of the band.
  const Rgb c = g == Glyph::Close && s != ButtonState::Normal ? rgb(0xffffff) : glyph_colour(s);
  // Dividing by 2.0 keeps the half pixel of odd sizes: a width of 33 has its centre at 16.5.
  draw_glyph(cr, g, r.x + r.w / 2.0 + shift, r.y + r.h / 2.0 + shift, c);
}

// All measures derive from r, the distance from the centre to the top corner, so the gem scales to
// any size. The layers go from back to front: rim, core, facet lines, spark.
void paint_gem(cairo_t* cr, double cx, double cy, double r) {
  // Pointy-top hexagon: gold rim, deep blue facets, a bright spark.
  auto hexagon = [&](double rr) {
    cairo_new_path(cr);
    for (int i = 0; i < 6; ++i) {
      // Starts at the top corner and steps by 60 degrees. The factor 0.9 narrows the shape: corner
      // 1, at -30 degrees, lies about 0.78 rr to the right and 0.5 rr up.
      const double a = -kPi / 2 + i * kPi / 3;
      const double x = cx + rr * std::cos(a) * 0.9;
      const double y = cy + rr * std::sin(a);
      if (i == 0)
        cairo_move_to(cr, x, y);
      else
        cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
  };
  hexagon(r);
  cairo_pattern_t* rim = cairo_pattern_create_linear(cx, cy - r, cx, cy + r);
  add_stop(rim, 0, rgb(0xfff0c0));
  add_stop(rim, 0.45, rgb(0xd9a94e));
  add_stop(rim, 1, rgb(0x7a5420));
  cairo_set_source(cr, rim);
  cairo_pattern_destroy(rim);
  cairo_fill_preserve(cr);
  set_colour(cr, rgb(0x2a1806), 0.8);
  // The outline grows with the gem but never falls below one pixel: r = 28 gives 2, and r = 14 or
  // less gives 1.
  cairo_set_line_width(cr, std::max(1.0, r / 14));
  cairo_stroke(cr);

  // The core covers 74 percent of the radius and leaves the rest visible as the gold rim.
  const double inner = r * 0.74;
  hexagon(inner);
  // The bright inner circle lies up and to the left of the centre, which makes the light seem to
  // come from there.
  cairo_pattern_t* core = cairo_pattern_create_radial(cx - inner * 0.25, cy - inner * 0.3, inner * 0.1, cx, cy, inner);
  add_stop(core, 0, rgb(0x9fe8ff));
  add_stop(core, 0.35, rgb(0x2f7fd0));
  add_stop(core, 1, rgb(0x0d1f5a));
  cairo_set_source(cr, core);
  cairo_pattern_destroy(core);
  cairo_fill(cr);
  // Facet lines from the centre to the corners.
  cairo_set_line_width(cr, std::max(0.6, r / 30));
  set_colour(cr, rgb(0xffffff), 0.22);
  for (int i = 0; i < 6; ++i) {
    // Angle and 0.9 factor must match those in hexagon, or the lines miss the core's corners.
    const double a = -kPi / 2 + i * kPi / 3;
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + inner * std::cos(a) * 0.9, cy + inner * std::sin(a));
  }
  // One stroke for all six lines paints their shared centre once. Separate strokes would add up
  // the translucent white there.
  cairo_stroke(cr);
  // Four-pointed spark.
  const double s = inner * 0.55;
  cairo_move_to(cr, cx, cy - s);
  // Both control points lie close to the centre, which pulls the side inwards and leaves thin
  // points at the ends.
  cairo_curve_to(cr, cx + s * 0.12, cy - s * 0.12, cx + s * 0.12, cy - s * 0.12, cx + s, cy);
  cairo_curve_to(cr, cx + s * 0.12, cy + s * 0.12, cx + s * 0.12, cy + s * 0.12, cx, cy + s);
  cairo_curve_to(cr, cx - s * 0.12, cy + s * 0.12, cx - s * 0.12, cy + s * 0.12, cx - s, cy);
  cairo_curve_to(cr, cx - s * 0.12, cy - s * 0.12, cx - s * 0.12, cy - s * 0.12, cx, cy - s);
  cairo_close_path(cr);
  set_colour(cr, rgb(0xffffff), 0.9);
  cairo_fill(cr);
}

// Each picture is paired with its path relative to the output folder. The sheet should be the one
// the configuration was made from, so that both agree on where the sprites are.
std::vector<Picture> paint_window_pictures(const SpriteSheet& sheet) {
  std::vector<Picture> out;
  out.push_back({"config/style.png", paint_style_sheet(sheet)});
  out.push_back({"config/logo.png", paint_logo()});
  out.push_back({"config/mm_d.png", paint_chat_button(false)});
  out.push_back({"config/mm_n.png", paint_chat_button(true)});
  out.push_back({"config/login_d.png", paint_toggle(false)});
  out.push_back({"config/login_n.png", paint_toggle(true)});

  // The account bar: its buttons are cut from the background so that their
  // corners (and the part of the logout button below its face) match it.
  Surface bg = make_surface(kAccountBarWidth, kAccountBarHeight, true);
  {
    Context ctx = make_context(bg);
    paint_account_bar_background(ctx.get());
  }
  const Rgb red_top = rgb(0xb8454a), red_bottom = rgb(0x7a2228);
  const Rgb blue_top = rgb(0x3b6fb0), blue_bottom = rgb(0x1d3d6e);
  for (bool pressed : {false, true}) {
    // Each pass cuts fresh pieces from the background, which itself is not drawn on again, so the
    // normal face cannot show through under the pressed one.
    Surface logout = crop(bg.get(), kLogoutButton);
    {
      Context ctx = make_context(logout);
      // Coordinates are those of the cut piece, hence the origin at 0, 0.
      paint_bar_button(ctx.get(), {0, 0, kLogoutButton.w, kLogoutFaceHeight}, "注销", red_top, red_bottom, pressed);
    }
    Surface change = crop(bg.get(), kChangeServerButton);
    {
      Context ctx = make_context(change);
      paint_bar_button(ctx.get(), {0, 0, kChangeServerButton.w, kChangeServerButton.h}, "换服", blue_top, blue_bottom,
                       pressed);
    }
    // "_d" is the normal picture and "_n" the pressed one for these buttons.
    out.push_back({pressed ? "config/unregister_n.png" : "config/unregister_d.png", std::move(logout)});
    out.push_back({pressed ? "config/change_server_n.png" : "config/change_server_d.png", std::move(change)});
  }
  // Moved out only after the loop, since both passes still crop from it.
  out.push_back({"config/login_bg.png", std::move(bg)});
  return out;
}

}  // namespace skingen
