// config/cg.txt of the demo skin.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Geometry.h"

namespace skingen {

// The operator service the skin points at, from --base-url.
struct BaseUrl {
  std::string url;   // without a trailing slash, e.g. "http://127.0.0.1:8765"
  std::string host;  // "127.0.0.1" (IPv6 literals keep their brackets)
  int port = 80;
  std::string path;  // "" or a prefix such as "/demo"
};
bool parse_base_url(std::string_view text, BaseUrl& out, std::string& error);

inline constexpr const char* kDefaultBaseUrl = "http://127.0.0.1:8765";

// The login page hands the game over by navigating to this marker followed
// by the game's address; the client strips the marker when the address begins
// with it, so the game window opens the real address.
inline constexpr const char* kGameMarker = "mc-game:";
// Signing key shared with the demo operator's account service.
inline constexpr const char* kDemoSigningKey = "4ffa69346ca650ab2c67a136ce7a89e4";

// Colours as 0xRRGGBB; cg.txt stores them as Windows colour values.
inline constexpr std::uint32_t kTitleRgb = 0xf6dca0;
inline constexpr std::uint32_t kLoginCenterRgb = 0x0e1426;
inline constexpr std::uint32_t kCaptionRgb = 0xecd6a0;
inline constexpr std::uint32_t kWhiteRgb = 0xffffff;
std::int32_t colour_value(std::uint32_t rgb);

// The file's text in UTF-8 and in GBK. `errors` receives every value that does
// not fit its field or GBK, and every picture reference outside the sheet.
struct ConfigText {
  std::string utf8;
  std::string gbk;
};
bool make_config(const BaseUrl& base, const SpriteSheet& sheet, ConfigText& out, std::vector<std::string>& errors);

// UTF-8 to GBK; false when a character has no GBK form.
bool to_gbk(std::string_view utf8, std::string& out);

}  // namespace skingen
