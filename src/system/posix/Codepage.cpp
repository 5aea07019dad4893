// Code-page conversions with the C library's iconv; shared by every backend.
#include "platform/Codepage.h"

#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstring>

namespace mc {
namespace {

static_assert(std::endian::native == std::endian::little, "UTF-16 text is converted as UTF-16LE");

constexpr const char* kGbk = "GBK";
constexpr const char* kUtf8 = "UTF-8";
constexpr const char* kUtf16 = "UTF-16LE";

// How many bytes at `p` form one character (or one malformed piece) of the source encoding,
// so that a character without a place in the target becomes a single '?'.
size_t SequenceLength(const char* from, const unsigned char* p, size_t left) {
  if (std::strcmp(from, kUtf8) == 0) {
    const size_t want = p[0] >= 0xF0 && p[0] <= 0xF4 ? 4 : p[0] >= 0xE0 ? 3 : p[0] >= 0xC2 && p[0] < 0xE0 ? 2 : 1;
    size_t n = 1;
    while (n < want && n < left && (p[n] & 0xC0) == 0x80) ++n;
    return n;
  }
  if (std::strcmp(from, kGbk) == 0) {
    return left >= 2 && p[0] >= 0x81 && p[0] <= 0xFE && p[1] >= 0x40 && p[1] <= 0xFE && p[1] != 0x7F ? 2 : 1;
  }
  // UTF-16LE: a surrogate pair is one character.
  if (left >= 4 && (p[1] & 0xFC) == 0xD8 && (p[3] & 0xFC) == 0xDC) return 4;
  return left >= 2 ? 2 : left;
}

// Converts `inBytes` from one encoding to another. An input sequence that has no place in the
// target, or is malformed, is replaced by one '?' (in the target encoding) and skipped, so the
// rest of the text survives. Returns false when such a sequence was met.
bool Convert(const char* from, const char* to, const char* inBytes, size_t inSize, std::string& out) {
  out.clear();
  if (inSize == 0) return true;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  const std::string question = std::strcmp(to, kUtf16) == 0 ? std::string("?\0", 2) : std::string("?");
  bool clean = true;
  char* in = const_cast<char*>(inBytes);
  size_t inLeft = inSize;
  std::string buffer(inSize * 4 + 16, '\0');
  while (inLeft > 0) {
    char* outPtr = buffer.data();
    size_t outLeft = buffer.size();
    const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer.data(), buffer.size() - outLeft);
    if (rc != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL: a bad or cut-off sequence.
    clean = false;
    out += question;
    const size_t skip = SequenceLength(from, reinterpret_cast<const unsigned char*>(in), inLeft);
    in += skip;
    inLeft -= skip;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  return clean;
}

std::u16string ToU16(const std::string& bytes) {
  std::u16string result(bytes.size() / 2, u'\0');
  std::memcpy(result.data(), bytes.data(), result.size() * 2);
  return result;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
  std::string out;
  Convert(kGbk, kUtf8, gbk.data(), gbk.size(), out);
  return out;
}

std::string Utf8ToGbk(std::string_view utf8) {
  std::string out;
  Convert(kUtf8, kGbk, utf8.data(), utf8.size(), out);
  return out;
}

std::u16string GbkToUtf16(std::string_view gbk) {
  std::string out;
  Convert(kGbk, kUtf16, gbk.data(), gbk.size(), out);
  return ToU16(out);
}

std::string Utf16ToGbk(std::u16string_view utf16) {
  std::string out;
  Convert(kUtf16, kGbk, reinterpret_cast<const char*>(utf16.data()), utf16.size() * 2, out);
  return out;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::string out;
  Convert(kUtf8, kUtf16, utf8.data(), utf8.size(), out);
  return ToU16(out);
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  Convert(kUtf16, kUtf8, reinterpret_cast<const char*>(utf16.data()), utf16.size() * 2, out);
  return out;
}

bool IsValidGbk(std::string_view gbk) {
  std::string out;
  return Convert(kGbk, kUtf8, gbk.data(), gbk.size(), out);
}

}  // namespace mc
