#pragma once

#include <string>

#include "platform/Bitmap.h"

namespace mc::test {

// Encodes a premultiplied bitmap as PNG bytes (straight alpha, as PNG stores it).
std::string EncodePng(const Bitmap& bitmap);

// A bitmap whose every pixel differs from its neighbours, so copies can be checked exactly.
Bitmap PatternBitmap(int width, int height);

}  // namespace mc::test
