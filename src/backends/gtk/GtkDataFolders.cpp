// GTK backend: the program's data and cache folders in the user's base folders.
#include "backends/gtk/GtkDataFolders.h"

#include <glib.h>

namespace mc {
namespace {

std::string InBaseFolder(const char* base) {
  gchar* path = g_build_filename(base, ProgramFolderName().c_str(), nullptr);
  std::string result = path;
  g_free(path);
  return result;
}

}  // namespace

// A name that is no single folder name of its own ("", ".", "..", one with a separator) falls
// back to the program's generic name.
std::string ProgramFolderName() {
  const char* name = g_get_prgname();
  std::string folder = name != nullptr ? name : "";
  if (folder.empty() || folder == "." || folder == ".." || folder.find('/') != std::string::npos) {
    return "microclient";
  }
  return folder;
}

std::string ProgramDataFolder() { return InBaseFolder(g_get_user_data_dir()); }

std::string ProgramCacheFolder() { return InBaseFolder(g_get_user_cache_dir()); }

}  // namespace mc
