#pragma once

#include <string>

namespace mc {

// The file name (without suffix) under which the desktop shortcut is written, made from the
// configuration's `shortcutName` (GBK in, GBK out). A shortcut name names a file, never a path:
// "../.config/autostart/x" must not write outside the desktop folder. So every path separator
// ('/' and a '\' that is not the second byte of a GBK character), every control byte and the
// first byte of a GBK character without its second are dropped, and then the leading dots,
// which would make ".." or a hidden file. What is left may be empty (an empty name, or one of
// dots and separators only): the shortcut is then named by its suffix alone, as an empty
// `shortcutName` always was.
std::string ShortcutFileStem(const std::string& shortcutNameGbk);

}  // namespace mc
