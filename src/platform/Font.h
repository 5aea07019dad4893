#pragma once

#include <string>

namespace mc {

// A font as the program asks for it. The face name is GBK like every other text; the backend
// finds the nearest face the desktop has.
struct Font {
  std::string faceGbk;
  int heightPx = 12;  // height of the characters in pixels
  int weight = 400;   // 400 normal, 700 bold
  bool operator==(const Font&) const = default;
};

// The character cell of a font: the average width of the Latin letters and the line height.
// Dialog units are counted in these.
struct FontMetrics {
  int averageCharWidth = 0;
  int height = 0;
  bool operator==(const FontMetrics&) const = default;
};

// A point size at the desktop's 96 pixels per inch, rounded as the window system rounds it.
inline int PointsToPixels(int points) { return (points * 96 + 36) / 72; }

}  // namespace mc
