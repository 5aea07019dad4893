// Painters for every picture of the skin package.
#pragma once

#include <string>
#include <vector>

#include "Geometry.h"
#include "Paint.h"

namespace skingen {

struct Picture {
  std::string entry;  // name inside the package, e.g. "config/main1.png"
  Surface surface;
};

enum class ButtonState { Normal, Pressed, Hover };
enum class Glyph { Close, Minimise, Maximise, Restore, Hide, Gear };

// A small square button on the title band: glyph over band rows starting at
// `band_row`; the close glyph gets a red face when hovered or pressed.
void paint_band_button(cairo_t* cr, Rect r, int band_row, Glyph g, ButtonState s);
// The gem emblem of the game, centred on (cx, cy) with outer radius r.
void paint_gem(cairo_t* cr, double cx, double cy, double r);

// config/style.png, logo, chat button, account-bar toggle, account bar.
std::vector<Picture> paint_window_pictures(const SpriteSheet& sheet);
// config/main1.png and the launcher's link buttons (N_n.png, N_d.png).
std::vector<Picture> paint_launcher_pictures();

}  // namespace skingen
