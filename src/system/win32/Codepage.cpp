// Code-page conversions with the system's MultiByteToWideChar and WideCharToMultiByte, through
// UTF-16; shared by every backend. Text that does not convert becomes '?' one character at a
// time, as on every system.
#include "platform/Codepage.h"

#include <windows.h>

namespace mc {
namespace {

constexpr UINT kGbk = 936;

// How many bytes at `p` form one character (or one malformed piece) of a multi-byte encoding.
size_t SequenceLength(UINT codePage, const unsigned char* p, size_t left) {
  if (codePage == CP_UTF8) {
    const size_t want = p[0] >= 0xF0 && p[0] <= 0xF4 ? 4 : p[0] >= 0xE0 ? 3 : p[0] >= 0xC2 && p[0] < 0xE0 ? 2 : 1;
    size_t n = 1;
    while (n < want && n < left && (p[n] & 0xC0) == 0x80) ++n;
    return n;
  }
  return left >= 2 && p[0] >= 0x81 && p[0] <= 0xFE && p[1] >= 0x40 && p[1] <= 0xFE && p[1] != 0x7F ? 2 : 1;
}

// Decodes `bytes` strictly; false when a sequence is malformed or has no character.
bool DecodeStrict(UINT codePage, std::string_view bytes, std::wstring& out) {
  out.clear();
  if (bytes.empty()) return true;
  const int size = static_cast<int>(bytes.size());
  const int n = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  if (n <= 0) return false;
  out.resize(static_cast<size_t>(n));
  return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, out.data(), n) == n;
}

// Decodes `bytes`, each sequence that does not decode becoming one '?'. False when one did not.
bool Decode(UINT codePage, std::string_view bytes, std::wstring& out) {
  if (DecodeStrict(codePage, bytes, out)) return true;
  out.clear();
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t at = 0;
  std::wstring piece;
  while (at < bytes.size()) {
    const size_t n = SequenceLength(codePage, p + at, bytes.size() - at);
    if (DecodeStrict(codePage, bytes.substr(at, n), piece)) {
      out += piece;
    } else {
      out += L'?';
    }
    at += n;
  }
  return false;
}

// UTF-16 with each lone surrogate replaced by '?'.
std::wstring WholeCharacters(std::u16string_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      out += static_cast<wchar_t>(c);
      out += static_cast<wchar_t>(text[++i]);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      out += L'?';
    } else {
      out += static_cast<wchar_t>(c);
    }
  }
  return out;
}

// Encodes whole characters of UTF-16 into `codePage`; a character without a place there
// becomes '?'.
std::string Encode(UINT codePage, const std::wstring& text) {
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    const size_t n = text[at] >= 0xD800 && text[at] <= 0xDBFF && at + 1 < text.size() ? 2 : 1;
    char buffer[8];
    BOOL usedDefault = FALSE;
    const DWORD flags = codePage == CP_UTF8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    const int written =
        WideCharToMultiByte(codePage, flags, text.data() + at, static_cast<int>(n), buffer, sizeof buffer,
                            codePage == CP_UTF8 ? nullptr : "?", codePage == CP_UTF8 ? nullptr : &usedDefault);
    if (written <= 0 || usedDefault) {
      out += '?';
    } else {
      out.append(buffer, static_cast<size_t>(written));
    }
    at += n;
  }
  return out;
}

std::u16string ToU16(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
  std::wstring wide;
  Decode(kGbk, gbk, wide);
  return Encode(CP_UTF8, wide);
}

std::string Utf8ToGbk(std::string_view utf8) {
  std::wstring wide;
  Decode(CP_UTF8, utf8, wide);
  return Encode(kGbk, wide);
}

std::u16string GbkToUtf16(std::string_view gbk) {
  std::wstring wide;
  Decode(kGbk, gbk, wide);
  return ToU16(wide);
}

std::string Utf16ToGbk(std::u16string_view utf16) { return Encode(kGbk, WholeCharacters(utf16)); }

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::wstring wide;
  Decode(CP_UTF8, utf8, wide);
  return ToU16(wide);
}

std::string Utf16ToUtf8(std::u16string_view utf16) { return Encode(CP_UTF8, WholeCharacters(utf16)); }

bool IsValidGbk(std::string_view gbk) {
  std::wstring wide;
  return DecodeStrict(kGbk, gbk, wide);
}

}  // namespace mc
