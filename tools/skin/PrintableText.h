#pragma once

#include <string>
#include <string_view>

namespace mc::tool {

// Text from a package, made safe to print on a terminal: control bytes (C0, DEL and the C1
// characters), bytes that are not UTF-8 and the backslash itself are written as \xNN (the
// backslash as \\), so that an entry name cannot move the cursor, clear the screen or pass
// for another name. Everything else is printed as it is.
std::string EscapeForTerminal(std::string_view utf8);

// An entry name for printing: names that are UTF-8 as they are, names in GBK converted to
// UTF-8, anything else byte by byte; then escaped as above.
std::string PrintableEntryName(const std::string& name);

}  // namespace mc::tool
