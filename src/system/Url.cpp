// The URL splitter every HTTP client of the program shares: what it accepts is what is sent.
#include "platform/Http.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "system/AsciiCase.h"

namespace mc {
namespace {

bool HasControlByte(std::string_view text) {
  // Bytes are compared as unsigned, so GBK or UTF-8 bytes from 0x80 up are not taken for negative
  // values below 0x20.
  return std::any_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

}  // namespace

std::optional<UrlParts> SplitUrl(std::string_view url) {
  // Checked on the whole text before any cutting, so no part of the result can hold a CR, LF or
  // NUL.
  if (HasControlByte(url)) return std::nullopt;
  const size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string_view::npos) return std::nullopt;
  UrlParts parts;
  parts.scheme = AsciiLower(url.substr(0, schemeEnd));
  if (parts.scheme == "http") {
    parts.port = 80;
  } else if (parts.scheme == "https") {
    parts.port = 443;
  } else {
    return std::nullopt;
  }

  const std::string_view rest = url.substr(schemeEnd + 3);
  // With no delimiter, find_first_of gives npos and min turns it into the full length: all of
  // "host:81" is then authority and the object stays empty.
  const size_t authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
  std::string_view authority = rest.substr(0, authorityEnd);
  // User name and password are never sent: the connection is made without them.
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);

  std::string_view portText;
  if (!authority.empty() && authority.front() == '[') {
    const size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    // The host is kept without its brackets: "[::1]:8080" gives "::1" and port 8080.
    parts.host = std::string(authority.substr(1, close - 1));
    const std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return std::nullopt;
      portText = after.substr(1);
    }
  } else {
    // The first colon ends the host, so an unbracketed "::1" leaves it empty and is refused below.
    const size_t colon = authority.find(':');
    parts.host = std::string(authority.substr(0, colon));
    if (colon != std::string_view::npos) portText = authority.substr(colon + 1);
  }
  if (parts.host.empty()) return std::nullopt;
  // An empty port, as in "host:", keeps the scheme's default.
  if (!portText.empty()) {
    int port = 0;
    const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // from_chars stops at the first non-digit, so the end check is what refuses "80a"; 99999999999
    // fails as out of range.
    if (error != std::errc() || end != portText.data() + portText.size() || port < 1 || port > 65535) {
      return std::nullopt;
    }
    parts.port = port;
  }

  const std::string_view object = rest.substr(authorityEnd);
  if (object.empty() || object.front() != '/') parts.object.push_back('/');
  parts.object.append(object);
  return parts;
}

}  // namespace mc
