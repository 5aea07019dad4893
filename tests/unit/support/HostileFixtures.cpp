#include "unit/support/HostileFixtures.h"

namespace mc::test {
namespace {

void Put(std::string& image, size_t at, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) image[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

}  // namespace

std::string MakeElfImage(size_t bodySize) {
  constexpr size_t kHeaderSize = 64, kProgramHeaderSize = 56;
  std::string image(bodySize < kHeaderSize + kProgramHeaderSize ? kHeaderSize + kProgramHeaderSize : bodySize, '\0');
  image.replace(0, 4,
                "\x7f"
                "ELF");
  image[4] = 2;                                   // 64-bit
  image[5] = 1;                                   // little-endian
  image[6] = 1;                                   // version
  Put(image, 32, kHeaderSize, 8);                 // program headers right after the header
  Put(image, 54, kProgramHeaderSize, 2);          // their size
  Put(image, 56, 1, 2);                           // one of them
  Put(image, kHeaderSize + 0, 1, 4);              // a loadable segment
  Put(image, kHeaderSize + 8, 0, 8);              // from the file's start
  Put(image, kHeaderSize + 32, image.size(), 8);  // to its end
  return image;
}

std::string MakeDamagedElfImage(size_t bodySize) {
  std::string image = MakeElfImage(bodySize);
  Put(image, 40, uint64_t{1} << 40, 8);  // section headers a terabyte away
  Put(image, 58, 64, 2);
  Put(image, 60, 1, 2);
  return image;
}

std::string PngHeaderOnly(uint32_t width, uint32_t height) {
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((v >> shift) & 0xff);
  return png + std::string("\x08\x06\0\0\0", 5);  // 8-bit RGBA, no CRC
}

}  // namespace mc::test
