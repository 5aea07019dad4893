#pragma once

#include <optional>
#include <string>
#include <vector>

namespace mc {

// Plain file-system operations on absolute paths (the Platform resolves relative ones).
bool PathHasAttributes(const std::string& path);  // the path exists and its attributes can be read
bool RemoveFile(const std::string& path);
// The bytes of a regular file; anything else (a FIFO, a device, a folder) gives nothing, at once.
std::optional<std::string> ReadWholeFile(const std::string& path);
bool WriteWholeFile(const std::string& path, const std::string& bytes, unsigned mode = 0644);
// Names (not paths) of the regular files in `dir` whose name ends with `suffix`, in the order
// the directory lists them.
std::vector<std::string> ListFiles(const std::string& dir, const std::string& suffix);
// "a/b" + "c" -> "a/b/c"; an absolute `name` is returned unchanged.
std::string JoinPath(const std::string& dir, const std::string& name);

}  // namespace mc
