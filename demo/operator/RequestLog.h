#pragma once

#include <string>
#include <string_view>

namespace demo {

// The request log has one line per request, "METHOD TARGET STATUS", read line by line by the demo
// script and the end-to-end tests. A decoded path can hold any byte, so every value is written
// as printable UTF-8: control characters (C0, DEL, C1), line and paragraph separators and bytes
// that are not UTF-8 become \xNN, one per byte, and a backslash becomes \\.
std::string LogText(std::string_view text);

// The log line for one request, newline included.
std::string RequestLogLine(std::string_view method, std::string_view target, int status);

}  // namespace demo
