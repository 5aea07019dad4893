#pragma once

#include <string>

namespace mc {

class Platform;

enum class ShortcutResult { kContinue, kStop };

// Makes sure the desktop holds a shortcut to the running program, unless the program was
// installed with a menu entry of its own, which then is its shortcut. Stops the start only when
// the executable's path has no directory separator, so no target can be built.
ShortcutResult EnsureDesktopShortcut(Platform& platform, const std::string& desktopDir,
                                     const std::string& shortcutNameGbk);

// True when some shortcut among the first 1001 listed in `desktopDir` starts exactly `target`.
bool FindLinkTo(const Platform& platform, const std::string& target, const std::string& desktopDir);

}  // namespace mc
