#pragma once

#include <string>

#include "platform/Bitmap.h"

namespace mc::tool {

// Writes `bitmap` (premultiplied ARGB) as an 8-bit RGBA PNG file at `path`.
bool WriteIconPng(const Bitmap& bitmap, const std::string& path);

}  // namespace mc::tool
