#pragma once

#include <string>

namespace mc::tool {

// The install.sh of the archive for other distributions, for the program called `name` (a
// folded package name: it needs no quoting). Run from the unpacked archive's folder, it
// installs per user — the program in ~/.local/lib/NAME/, the command in ~/.local/bin/, the
// menu entry and icons in the user's data folder — after it has checked that every library in
// needed-libraries and every library those need can be found; when one cannot, it names each
// missing one and copies nothing. `install.sh --uninstall` takes all of that away again and
// leaves the player's own data alone.
std::string InstallScript(const std::string& name);

}  // namespace mc::tool
