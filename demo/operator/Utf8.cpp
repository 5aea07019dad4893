/*
 * Decodes one character at a time; callers advance by the returned length, which is never 0, so
 * their loops end.
 */
#include "Utf8.h"

namespace demo {

Utf8Char DecodeUtf8(std::string_view text, std::size_t at) {
  const Utf8Char invalid{0xFFFD, 1, false};
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned lead = byte(at);
  if (lead < 0x80) return {lead, 1, true};
  // Lead bytes C0, C1 and F5 to FF only ever start overlong or out-of-range sequences.
  std::size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4;
  else
    return invalid;
  // Both tables are indexed by sequence length. For E4 BD A0, the lead gives 4, then 0x13D, then
  // U+4F60.
  static const unsigned kLeadBits[] = {0, 0, 0x1F, 0x0F, 0x07};
  static const unsigned kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  unsigned codePoint = lead & kLeadBits[length];
  if (text.size() - at < length) return invalid;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return invalid;
    codePoint = (codePoint << 6) | (byte(at + i) & 0x3F);
  }
  const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
  // The smallest value per length catches overlong forms: E0 80 80 decodes to 0, below 0x800.
  if (codePoint < kSmallest[length] || codePoint > 0x10FFFF || surrogate) return invalid;
  return {codePoint, length, true};
}

}  // namespace demo
