#include "res/ProgramIcon.h"

#include <algorithm>
#include <cmath>

namespace mc::res {

// A gold ring on a night-blue disc, premultiplied. Its radii are those of the 32-pixel icon
// scaled to `size`; the disc's edge is smoothed over one pixel at every size.
Bitmap ProgramIcon(int size) {
  size = std::max(size, 1);
  const double scale = size / static_cast<double>(kProgramIconSize);
  const double centre = (size - 1) / 2.0;
  const double outer = size / 2.0 - 0.5;
  Bitmap icon(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double r = std::hypot(x - centre, y - centre);
      const double coverage = std::clamp(outer - r, 0.0, 1.0);
      if (coverage <= 0) continue;
      const bool ring = r > 10.5 * scale && r < 13.5 * scale;
      const uint32_t rgb = ring ? 0xE0B659u : 0x1C2544u;
      const auto a = static_cast<uint32_t>(std::lround(coverage * 255));
      const auto channel = [&](int shift) { return (((rgb >> shift) & 0xFFu) * a / 255) << shift; };
      icon.SetPixel(x, y, (a << 24) | channel(16) | channel(8) | channel(0));
    }
  }
  return icon;
}

}  // namespace mc::res
