/*
 * Builds complete HTML pages with their styles inline, so that showing one needs no further file
 * or connection. PageEndedHtml and LoadFailedHtml choose the texts, and ErrorPageHtml escapes them
 * and sets them into the page.
 */
#include "web/ErrorPage.h"

#include "res/Texts.h"

namespace mc {
namespace {

// Goes over the input once and never rescans its output, so "&lt;" becomes "&amp;lt;" and shows as
// it was written. Working by bytes leaves UTF-8 intact, because the bytes of its multi-byte
// characters are all above the ASCII range.
std::string EscapeHtml(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&#39;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

}  // namespace

// The page runs no script: the browser itself takes a click on it as the request to load the
// page it stands for again.
std::string ErrorPageHtml(std::string_view headingUtf8, std::string_view detailUtf8) {
  // The heading appears twice, as title and as visible heading, and is escaped in both places. The
  // charset declared here has to agree with the UTF-8 of the texts.
  return R"html(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>)html" +
         EscapeHtml(headingUtf8) + R"html(</title><style>
html,body{margin:0;height:100%;background:#20242c;color:#e8e8e8;cursor:pointer;user-select:none}
body{display:flex;flex-direction:column;align-items:center;justify-content:center;
font:16px "Noto Sans CJK SC","Microsoft YaHei",sans-serif}
h1{font-size:22px;font-weight:bold;margin:0 0 12px}
p{margin:0;color:#b8bcc4}
</style></head><body id="microclient-error-page">
<h1>)html" +
         EscapeHtml(headingUtf8) + "</h1>\n<p>" + EscapeHtml(detailUtf8) + "</p>\n</body></html>\n";
}

std::string PageEndedHtml() { return ErrorPageHtml(text::kPageEndedHeading, text::kPageEndedDetail); }

std::string LoadFailedHtml() { return ErrorPageHtml(text::kLoadFailedHeading, text::kLoadFailedDetail); }

}  // namespace mc
