#pragma once

#include <string>
#include <string_view>

namespace demo {

// MD5 of `bytes` as 32 lowercase hexadecimal digits.
std::string Md5Hex(std::string_view bytes);

}  // namespace demo
