#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace mc {

// Where an executable image ends inside its file, so that whatever follows it (the skin
// package) can be found. PE images end with their last section-table entry's raw data; ELF
// images with the furthest of their sections, segments and header tables. Empty when the
// bytes are neither, or their headers point outside the file.
std::optional<size_t> FindImageEnd(const uint8_t* data, size_t size);

// The PE rule alone, and the ELF rule alone.
std::optional<size_t> FindPeImageEnd(const uint8_t* data, size_t size);
std::optional<size_t> FindElfImageEnd(const uint8_t* data, size_t size);

}  // namespace mc
