#pragma once

#include <string>
#include <string_view>

namespace mc {

// Conversions between the program's 8-bit text (GBK, code page 936), UTF-8 (the toolkit's and
// the file system's) and UTF-16 (the page script's). Bytes that do not convert become '?', so
// a conversion never fails and never loses the rest of the text.
std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);
std::u16string GbkToUtf16(std::string_view gbk);
std::string Utf16ToGbk(std::u16string_view utf16);
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// True when the bytes are valid GBK (every byte sequence maps to a character).
bool IsValidGbk(std::string_view gbk);

}  // namespace mc
