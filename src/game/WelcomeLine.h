#pragma once

#include <string>

namespace mc {

// The welcome line holds this many bytes with its terminating zero.
inline constexpr size_t kWelcomeLineField = 1024;

// `loginDescGbk` with its first "%s" replaced by the player's name, GBK. The name is the UTF-8
// the account service sent; it is converted (characters without a GBK form become '?'), so a
// Chinese name shows as itself. The skin's text is never used as a format: "%%" gives "%", and
// every other conversion, a second "%s" included, stays as written. Cut to the line's field
// without splitting a character; of a longer name only what can reach the field is converted.
std::string FormatWelcomeLine(const std::string& loginDescGbk, const std::string& userNameUtf8);

// `gbk` cut to at most `maxBytes` bytes, never in the middle of a two-byte character.
std::string CutGbk(const std::string& gbk, size_t maxBytes);

// The welcome line as it fits in `maxBytes` bytes: whole when it does, else its first whole
// characters followed by "...", all within `maxBytes` (only dots when fewer than four fit).
std::string FitWelcomeLine(const std::string& lineGbk, size_t maxBytes);

}  // namespace mc
