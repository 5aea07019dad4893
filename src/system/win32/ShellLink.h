#pragma once

#include <optional>
#include <string>

namespace mc::win32 {

// Shell links (.lnk files) through the shell's IShellLinkW. Paths and names are UTF-8.
// The program a link starts; nothing when the file is not a link that can be read.
std::optional<std::string> ReadShellLink(const std::string& linkPath);
// Writes (or overwrites) a link to `target` described as `description`, started in
// `workingDirectory` (none when empty).
bool WriteShellLink(const std::string& linkPath, const std::string& target, const std::string& description,
                    const std::string& workingDirectory);

}  // namespace mc::win32
