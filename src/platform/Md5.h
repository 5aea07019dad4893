#pragma once

#include <string>
#include <string_view>

namespace mc {

// The MD5 digest (RFC 1321) of `bytes`, written as 32 lowercase hexadecimal digits: each digest
// byte in order, high nibble first.
std::string Md5Hex(std::string_view bytes);

}  // namespace mc
