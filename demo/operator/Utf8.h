#pragma once

#include <cstddef>
#include <string_view>

namespace demo {

// One character of a UTF-8 text. Text from the address bar or a request line may be any bytes:
// a malformed or overlong sequence, a surrogate or a value past U+10FFFF counts as one invalid
// byte, so that callers can show it as such and carry on with the next one.
struct Utf8Char {
  unsigned codePoint;  // U+FFFD when !valid
  std::size_t length;  // bytes taken from the text, at least 1
  bool valid;
};

// The character that starts at `at` (< text.size()).
Utf8Char DecodeUtf8(std::string_view text, std::size_t at);

}  // namespace demo
