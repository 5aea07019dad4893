#pragma once

#include <string>

namespace mc {

// A desktop shortcut: the program it starts, the name the desktop shows for it and the folder
// the program starts in. Paths and names are in the file system's encoding.
struct ShortcutEntry {
  std::string target;
  std::string displayName;
  std::string workingDirectory;
};

}  // namespace mc
