#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace mc {

// `text` with ASCII letters in lower case; protocol words (schemes, header values) compare so.
inline std::string AsciiLower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return out;
}

}  // namespace mc
