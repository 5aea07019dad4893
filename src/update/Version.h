#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mc {

struct VersionNumber {
  int major = 0;
  int minor = 0;
};

// "major.minor": the text is split at dots with empty pieces skipped, and the first two pieces
// are read as decimal numbers the way atoi reads them; missing pieces are 0, further ones ignored.
VersionNumber ParseVersion(std::string_view text);

// Only major and minor count: a higher major, or the same major and a higher minor.
bool IsNewerVersion(const VersionNumber& candidate, const VersionNumber& installed);

// The first line of a version file: at most 126 bytes, cut at the first carriage return, line
// feed or zero byte. Nothing when the file cannot be opened.
std::optional<std::string> ReadVersionLine(const std::string& path);
// The same line of a version file's bytes.
std::string FirstVersionLine(std::string_view bytes);

// A version number as one message parameter, and back: major in the high 32 bits.
uint64_t PackVersion(const VersionNumber& version);
VersionNumber UnpackVersion(uint64_t packed);

}  // namespace mc
