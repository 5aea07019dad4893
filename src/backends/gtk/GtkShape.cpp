// GTK backend, window shapes: regions of a bitmap's pixels by alpha or by colour key.
#include "backends/gtk/GtkShape.h"

#include <vector>

namespace mc {
namespace {

// Runs of kept pixels row by row; a row whose runs equal the row above extends its
// rectangles downwards, so pictures with straight edges give few rectangles.
template <typename Keep>
cairo_region_t* RegionOf(const Bitmap& bitmap, Keep keep) {
  std::vector<cairo_rectangle_int_t> rects;
  std::vector<std::pair<int, int>> previousRuns;
  size_t previousFirst = 0;  // index in rects of the previous row's first rectangle
  std::vector<std::pair<int, int>> runs;
  for (int y = 0; y < bitmap.Height(); ++y) {
    runs.clear();
    const uint32_t* row = bitmap.Row(y);
    for (int x = 0; x < bitmap.Width();) {
      if (!keep(row[x])) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < bitmap.Width() && keep(row[x])) ++x;
      runs.emplace_back(start, x);
    }
    if (!runs.empty() && runs == previousRuns) {
      for (size_t i = 0; i < runs.size(); ++i) ++rects[previousFirst + i].height;
      continue;
    }
    previousFirst = rects.size();
    for (const auto& [start, end] : runs) rects.push_back(cairo_rectangle_int_t{start, y, end - start, 1});
    previousRuns = runs;
  }
  return cairo_region_create_rectangles(rects.data(), static_cast<int>(rects.size()));
}

}  // namespace

cairo_region_t* RegionWithAlphaAtLeast(const Bitmap& bitmap, uint32_t minimumAlpha) {
  return RegionOf(bitmap, [minimumAlpha](uint32_t pixel) { return (pixel >> 24) >= minimumAlpha; });
}

cairo_region_t* RegionWithout(const Bitmap& bitmap, uint32_t excludedArgb) {
  return RegionOf(bitmap, [excludedArgb](uint32_t pixel) { return pixel != excludedArgb; });
}

}  // namespace mc
