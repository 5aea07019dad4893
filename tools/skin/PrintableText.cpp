/*
 * Turns arbitrary bytes into text for a terminal. One decoder finds each UTF-8 sequence's length,
 * and both the whole-string test and the escaping loop advance by it, so they agree on what is
 * well formed. Entry names go through an encoding choice first and are then escaped like other
 * text.
 */
#include "tools/skin/PrintableText.h"

#include <cstdint>

#include "platform/Codepage.h"

namespace mc::tool {
namespace {

// Length of the well-formed UTF-8 sequence at `at`, or 0 when the bytes there are not one.
size_t Utf8SequenceLength(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(at);
  if (lead < 0x80) return 1;
  size_t length = 0;
  uint8_t low = 0x80, high = 0xbf;  // the range of the second byte
  if (lead >= 0xc2 && lead <= 0xdf)
    length = 2;
  else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;   // no overlong forms
    if (lead == 0xed) high = 0x9f;  // no surrogates
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;  // nothing beyond U+10FFFF
  } else {
    return 0;
  }
  // The caller keeps `at` below the size, so the subtraction cannot wrap. A sequence cut off by
  // the end of the text returns here, before its missing bytes are read.
  if (text.size() - at < length) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (size_t i = 2; i < length; ++i)
    if (byte(at + i) < 0x80 || byte(at + i) > 0xbf) return 0;
  return length;
}

bool IsUtf8(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    const size_t length = Utf8SequenceLength(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

void AppendHex(std::string& out, uint8_t byte) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out += "\\x";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 15];
}

}  // namespace

std::string EscapeForTerminal(std::string_view utf8) {
  std::string out;
  for (size_t at = 0; at < utf8.size();) {
    const auto lead = static_cast<uint8_t>(utf8[at]);
    const size_t length = Utf8SequenceLength(utf8, at);
    // C1 controls are the two-byte sequences C2 80 .. C2 9F.
    const bool control =
        lead < 0x20 || lead == 0x7f || (length == 2 && lead == 0xc2 && static_cast<uint8_t>(utf8[at + 1]) < 0xa0);
    if (lead == '\\') {
      out += "\\\\";
      ++at;
    } else if (length == 0) {
      // Only the lead byte is consumed, so decoding resumes at the next one: C3 41 becomes \xc3
      // followed by A.
      AppendHex(out, lead);
      ++at;
    } else if (control) {
      for (size_t i = 0; i < length; ++i) AppendHex(out, static_cast<uint8_t>(utf8[at + i]));
      at += length;
    } else {
      out.append(utf8, at, length);
      at += length;
    }
  }
  return out;
}

std::string PrintableEntryName(const std::string& name) {
  // UTF-8 is tried first because the same bytes can be valid in both encodings: C3 A9 is one
  // character in UTF-8 and also a GBK pair.
  if (!IsUtf8(name) && IsValidGbk(name)) return EscapeForTerminal(GbkToUtf8(name));
  return EscapeForTerminal(name);
}

}  // namespace mc::tool
