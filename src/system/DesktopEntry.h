#pragma once

#include <optional>
#include <string>
#include <vector>

namespace mc {

// Desktop shortcuts as XDG desktop entries: an application entry whose Exec line starts the
// target program. Paths and names are in the file system's encoding (UTF-8).

// The program an entry starts: the first word of its Exec line, unquoted. Empty when the
// file cannot be read or is not an application entry.
std::optional<std::string> ReadLinkTarget(const std::string& linkPath);

// Writes (or overwrites) an entry named `displayName` that starts `target` in
// `workingDirectory` (none when empty), with its run bit set so that desktops trust it.
bool WriteLink(const std::string& linkPath, const std::string& target, const std::string& displayName,
               const std::string& workingDirectory = {});

// The folders desktops read menu entries from: "applications" in the user's data folder
// ($XDG_DATA_HOME, else ~/.local/share) and in each of the system's ($XDG_DATA_DIRS, else
// /usr/local/share and /usr/share), the user's first.
std::vector<std::string> MenuEntryFolders();

// Whether the program at `program` was installed with a menu entry of its own, as a package or
// a per-user install puts it: an entry named after the program's file in one of the menu
// folders whose Exec line starts that very file (links followed on both sides).
bool HasMenuEntryFor(const std::string& program);

}  // namespace mc
