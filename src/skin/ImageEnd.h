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

// Where the skin package of a file begins, as the client decides it: right after the image of
// an executable, when anything follows it. The client reads a package only when it is
// appended; the skin tool also reads a file that is no executable at all as a bare package,
// and refuses the rest as the client would.
struct PackageLocation {
  enum class Kind {
    kAppended,         // an executable image with bytes after it, which begin at `start`
    kNothingAppended,  // an executable image and nothing after it
    kDamagedImage,     // begins as an executable (PE or ELF) whose headers cannot be followed
    kNotAnImage,       // not an executable at all
  };
  Kind kind = Kind::kNotAnImage;
  size_t start = 0;
};
PackageLocation LocatePackage(const uint8_t* data, size_t size);

// The PE rule alone, and the ELF rule alone.
std::optional<size_t> FindPeImageEnd(const uint8_t* data, size_t size);
std::optional<size_t> FindElfImageEnd(const uint8_t* data, size_t size);

}  // namespace mc
