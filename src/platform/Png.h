#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/Bitmap.h"

namespace mc {

// Decodes PNG bytes into a premultiplied 32-bit bitmap. Empty when the bytes are not a PNG
// that decodes, or when the image is unreasonably large.
std::optional<Bitmap> DecodePng(const uint8_t* data, size_t size);

}  // namespace mc
