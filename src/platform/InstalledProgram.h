#pragma once

#include <string>

namespace mc {

// Whether the program file at `programPath` came with a menu entry of its own that starts it
// (installed from a package, or per user): the desktop lists the program already. The same for
// every backend on one system; the build picks the system's form.
bool HasInstalledMenuEntry(const std::string& programPath);

// Whether this process may create, rename and delete files in `folder`, as replacing a program
// there needs: false for a folder whose rights keep this user out, on a read-only file system
// and for a missing folder.
bool CanWriteFolder(const std::string& folder);

}  // namespace mc
