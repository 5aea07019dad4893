#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace mc::test {

// Bytes of a minimal little-endian ELF64 file of `bodySize` bytes (at least 120): the header
// and one program header whose segment covers the whole file, so its image ends at its end.
std::string MakeElfImage(size_t bodySize = 4096);

// The same image with a section header table said to lie far past the end of the file: the
// headers cannot be followed, and the client finds no image end in it.
std::string MakeDamagedElfImage(size_t bodySize = 4096);

// A PNG signature and header chunk claiming `width` x `height`, and nothing more: the picture
// budget judges it from its header; it never decodes.
std::string PngHeaderOnly(uint32_t width, uint32_t height);

}  // namespace mc::test
