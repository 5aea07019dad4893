#include "Geometry.h"

#include <algorithm>
#include <cstdlib>

namespace skingen {

namespace {

constexpr int kSpacing = 2;  // empty pixels between pictures

struct Packer {
  SpriteSheet sheet;
  int x = 0;
  int y = 0;
  int row_height = 0;

  void add(Sprite s, int w, int h, int interval, int states) {
    SpriteEntry e{s, {x, y, w, h}, interval, states};
    sheet.entries.push_back(e);
    x += w + kSpacing;
    row_height = std::max(row_height, e.extent().h);
    sheet.width = std::max(sheet.width, x - kSpacing);
    sheet.height = std::max(sheet.height, y + row_height);
  }
  void next_row() {
    y += row_height + kSpacing;
    x = 0;
    row_height = 0;
  }
};

}  // namespace

SpriteSheet make_sprite_sheet() {
  Packer p;
  // Row 1: title-bar buttons, three stacked states each.
  for (Sprite s : {Sprite::Close, Sprite::Maximise, Sprite::Restore, Sprite::Minimise, Sprite::BossKey})
    p.add(s, kIconButtonWidth, kIconButtonHeight, kButtonInterval, 3);
  p.add(Sprite::Settings, kWideButtonWidth, kIconButtonHeight, kButtonInterval, 3);
  p.add(Sprite::TextButton, kWideButtonWidth, kIconButtonHeight, kButtonInterval, 3);
  p.next_row();
  // Row 2: the eight frame pieces. Sides are drawn stretched, so their
  // length only needs to be enough to read them comfortably.
  p.add(Sprite::FrameTopLeft, kFrameTopCorner, kBandHeight, 0, 1);
  p.add(Sprite::FrameTop, 64, kBandHeight, 0, 1);
  p.add(Sprite::FrameTopRight, kFrameTopCorner, kBandHeight, 0, 1);
  p.add(Sprite::FrameLeft, kFrameSide, 32, 0, 1);
  p.add(Sprite::FrameRight, kFrameSide, 32, 0, 1);
  p.add(Sprite::FrameBottomLeft, kFrameBottomCorner, kFrameBottomCorner, 0, 1);
  p.add(Sprite::FrameBottom, 64, kFrameSide, 0, 1);
  p.add(Sprite::FrameBottomRight, kFrameBottomCorner, kFrameBottomCorner, 0, 1);
  return p.sheet;
}

int SpriteSheet::number(Sprite s) const {
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].sprite == s) return static_cast<int>(i) + 1;
  std::abort();  // every Sprite is packed by make_sprite_sheet
}

const SpriteEntry& SpriteSheet::entry(Sprite s) const { return entries[static_cast<std::size_t>(number(s) - 1)]; }

}  // namespace skingen
