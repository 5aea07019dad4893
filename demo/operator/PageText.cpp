/*
 * Encodes text for the two places pages put it, markup and script, in one pass that never escapes
 * its own output again.
 */
#include "PageText.h"

#include <cstdio>

#include "Utf8.h"

namespace demo {

// Working byte by byte is enough: the five characters are ASCII, and the bytes of a multi-byte
// UTF-8 character are all 0x80 or above.
std::string HtmlText(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string ScriptString(std::string_view text) {
  std::string out = "\"";
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Char c = DecodeUtf8(text, at);
    const unsigned cp = c.codePoint;
    if (cp == '"') {
      out += "\\\"";
    } else if (cp == '\\') {
      out += "\\\\";
    } else if (cp == '\n') {
      out += "\\n";
    } else if (cp < 0x20 || cp == '<' || cp == '>' || cp == '&' || cp == '\'' || cp == 0x2028 || cp == 0x2029 ||
               !c.valid) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", cp);
      out += escape;
    } else {
      out.append(text.substr(at, c.length));
    }
    at += c.length;
  }
  return out + "\"";
}

}  // namespace demo
