#pragma once

#include <string>

namespace mc {

// The program's folders in the user's base folders, named after the program as it was started
// (the branded executable's file name), as WebKit itself names them by default, so pages'
// stored data stays where earlier versions kept it: $XDG_DATA_HOME/NAME holds the pages' local
// storage, databases and cookies; $XDG_CACHE_HOME/NAME the disk cache. Valid once GTK has
// started (the program's name is GLib's).
std::string ProgramDataFolder();
std::string ProgramCacheFolder();
// NAME: the program's name, or "microclient" where that is no single folder name.
std::string ProgramFolderName();

}  // namespace mc
