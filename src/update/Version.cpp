#include "update/Version.h"

#include <algorithm>
#include <climits>
#include <fstream>

namespace mc {
namespace {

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
    const size_t dot = std::min(text.find('.', at), text.size());
    if (dot > at) numbers[found++] = LeadingNumber(text.substr(at, dot - at));
    at = dot + 1;
  }
  return {numbers[0], numbers[1]};
}

bool IsNewerVersion(const VersionNumber& candidate, const VersionNumber& installed) {
  return candidate.major > installed.major ||
         (candidate.major == installed.major && candidate.minor > installed.minor);
}

std::optional<std::string> ReadVersionLine(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  char buffer[126];
  in.read(buffer, sizeof buffer);
  std::string line(buffer, static_cast<size_t>(in.gcount()));
  line.resize(std::min(line.find_first_of(std::string_view("\r\n\0", 3)), line.size()));
  return line;
}

}  // namespace mc
