#pragma once

#include <string>
#include <string_view>

#include "platform/Codepage.h"

namespace mc {

// The program's texts are GBK; the window system's W functions take UTF-16, which wchar_t is
// on Windows.
inline std::wstring WideFromGbk(std::string_view gbk) {
  const std::u16string utf16 = GbkToUtf16(gbk);
  return std::wstring(utf16.begin(), utf16.end());
}

inline std::string GbkFromWide(std::wstring_view wide) { return Utf16ToGbk(std::u16string(wide.begin(), wide.end())); }

}  // namespace mc
