#pragma once

#include <cairo.h>

#include <cstdint>

#include "platform/Bitmap.h"

namespace mc {

// The pixels of a window's picture that belong to its shape, as a region for the window's
// shape and input shape. The caller destroys the region.
cairo_region_t* RegionWithAlphaAtLeast(const Bitmap& bitmap, uint32_t minimumAlpha);
cairo_region_t* RegionWithout(const Bitmap& bitmap, uint32_t excludedArgb);

}  // namespace mc
