/*
 * Takes a version from raw bytes to a comparable pair of numbers. FirstVersionLine cuts the line
 * out, ParseVersion reads its two numbers and IsNewerVersion orders them numerically, so 1.10 is
 * newer than 1.9. PackVersion and UnpackVersion carry such a pair through a single 64-bit value.
 */
#include "update/Version.h"

#include <algorithm>
#include <climits>
#include <fstream>

namespace mc {
namespace {

// How much of a version file's first line counts.
constexpr size_t kVersionLineBytes = 126;

// atoi's reading: leading white space, an optional sign, then digits up to the first other
// byte. Saturates instead of overflowing.
int LeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Testing after each digit keeps the value at INT_MAX or less before the next multiplication,
    // so the long long cannot overflow however many digits follow.
    if (value > INT_MAX) return negative ? INT_MIN : INT_MAX;
  }
  return static_cast<int>(negative ? -value : value);
}

}  // namespace

VersionNumber ParseVersion(std::string_view text) {
  int numbers[2] = {0, 0};
  int found = 0;
  size_t at = 0;
  while (found < 2 && at < text.size()) {
    // Without a further dot, find gives npos; the clamp makes the last piece end with the text,
    // and the step past it ends the loop.
    const size_t dot = std::min(text.find('.', at), text.size());
    // "1..35" gives 1 and 35, because the empty piece does not use up a number.
    if (dot > at) numbers[found++] = LeadingNumber(text.substr(at, dot - at));
    at = dot + 1;
  }
  return {numbers[0], numbers[1]};
}

bool IsNewerVersion(const VersionNumber& candidate, const VersionNumber& installed) {
  return candidate.major > installed.major || (candidate.major == installed.major && candidate.minor > installed.minor);
}

std::optional<std::string> ReadVersionLine(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  char buffer[kVersionLineBytes];
  in.read(buffer, sizeof buffer);
  // A file shorter than the buffer sets the stream's fail state, yet its bytes count; an empty
  // file gives an empty line, not nothing.
  return FirstVersionLine(std::string_view(buffer, static_cast<size_t>(in.gcount())));
}

std::string FirstVersionLine(std::string_view bytes) {
  std::string line(bytes.substr(0, kVersionLineBytes));
  // The length 3 is needed because a view made from the literal alone would stop before the zero
  // byte.
  line.resize(std::min(line.find_first_of(std::string_view("\r\n\0", 3)), line.size()));
  return line;
}

uint64_t PackVersion(const VersionNumber& version) {
  // The minor number passes through uint32_t so that a negative one cannot spread its sign into
  // the major half. 1.35 packs to 0x0000000100000023.
  return (static_cast<uint64_t>(static_cast<uint32_t>(version.major)) << 32) | static_cast<uint32_t>(version.minor);
}

VersionNumber UnpackVersion(uint64_t packed) {
  return {static_cast<int>(static_cast<uint32_t>(packed >> 32)), static_cast<int>(static_cast<uint32_t>(packed))};
}

}  // namespace mc
