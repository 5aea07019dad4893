#pragma once

#include <string>
#include <string_view>

namespace demo {

// Values from the request go into the operator's pages only through these.

// `text` as HTML character data or as a quoted attribute value.
std::string HtmlText(std::string_view text);

// `text` (UTF-8) as a JSON string literal that is also safe anywhere inside a <script> element:
// no <, > or & that could end the element or open a comment, no line separators that older
// parsers end a string at, no quote or backslash of its own. Invalid bytes become U+FFFD.
std::string ScriptString(std::string_view text);

}  // namespace demo
