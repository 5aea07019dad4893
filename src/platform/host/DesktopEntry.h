#pragma once

#include <optional>
#include <string>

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

}  // namespace mc
