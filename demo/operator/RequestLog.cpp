/*
 * Turns request values into log text that can't break a line, using the UTF-8 decoder to tell
 * printable characters from the rest.
 */
#include "RequestLog.h"

#include "Utf8.h"

namespace demo {
namespace {

bool Printable(const Utf8Char& c) {
  const unsigned cp = c.codePoint;
  if (!c.valid || cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return false;
  return cp != 0x2028 && cp != 0x2029;
}

}  // namespace

std::string LogText(std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Char c = DecodeUtf8(text, at);
    if (c.codePoint == '\\') {
      out += "\\\\";
    } else if (Printable(c)) {
      out.append(text.substr(at, c.length));
    } else {
      // Escapes the source bytes, not the code point: U+0085 gives \xc2\x85, a stray FF gives
      // \xff.
      for (std::size_t i = 0; i < c.length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
      }
    }
    at += c.length;
  }
  return out;
}

// Spaces pass through LogText, so a target may contain them; the status is what follows the last
// space.
std::string RequestLogLine(std::string_view method, std::string_view target, int status) {
  return LogText(method) + " " + LogText(target) + " " + std::to_string(status) + "\n";
}

}  // namespace demo
