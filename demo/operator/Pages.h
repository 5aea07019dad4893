#pragma once

#include <string>

namespace demo {

// The operator's web pages (UTF-8 HTML). `base` is the service's own address, `marker` the
// skin's game marker that the login page puts in front of the game address.
std::string LoginPage(const std::string& base, const std::string& marker);
std::string GamePage(const std::string& server, const std::string& platform, const std::string& gkey,
                     const std::string& skey);
// The picture the game page shows, which browsers may keep in their cache (SVG).
std::string GameEmblem();
std::string InfoPage(const std::string& title, const std::string& text);

}  // namespace demo
