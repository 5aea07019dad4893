#pragma once

#include <optional>
#include <string>

namespace mc {

// The game's address in an address the login page is going to, or nothing when the address does
// not carry the game marker. A marker at the very start is taken off (the page hands the game
// over as marker + address); a marker anywhere else leaves the address whole. An empty marker
// is in every address. Texts are GBK.
std::optional<std::string> GameAddressIn(const std::string& addressGbk, const std::string& markerGbk);

}  // namespace mc
