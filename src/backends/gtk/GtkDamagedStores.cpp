// GTK backend: the SQLite stores of WebKit's data folder, checked at the engine's start; the
// damaged ones set aside.
#include "backends/gtk/GtkDamagedStores.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <string_view>
#include <vector>

#include "system/SqliteStoreCheck.h"

namespace mc {
namespace {

// The folder names in `folder` (links to folders are not followed), or its file names ending in
// `suffix`. Names come from the file system, so "." and ".." are skipped; no name holds a '/'.
std::vector<std::string> Entries(const std::string& folder, bool folders, std::string_view suffix = {}) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (folders) {
      struct stat st {};
      if (::lstat((folder + "/" + entry->d_name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) names.emplace_back(name);
    } else if (name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix) {
      names.emplace_back(name);
    }
  }
  ::closedir(dir);
  return names;
}

// WebKit's stores under the data folder, as WebKitGTK 2.50 lays them out when the data folder
// is given: cookies.sqlite (the cookie manager's store), localstorage/ORIGIN.localstorage,
// databases/indexeddb/v1/ORIGIN/HASH/IndexedDB.sqlite3.
std::vector<std::string> Stores(const std::string& data) {
  std::vector<std::string> stores{data + "/cookies.sqlite"};
  const std::string local = data + "/localstorage";
  for (const std::string& name : Entries(local, false, ".localstorage")) stores.push_back(local + "/" + name);
  const std::string indexed = data + "/databases/indexeddb/v1";
  for (const std::string& origin : Entries(indexed, true)) {
    for (const std::string& database : Entries(indexed + "/" + origin, true)) {
      stores.push_back(indexed + "/" + origin + "/" + database + "/IndexedDB.sqlite3");
    }
  }
  return stores;
}

}  // namespace

void SetAsideDamagedStores(const std::string& dataFolder) {
  std::string stamp;
  for (const std::string& store : Stores(dataFolder)) {
    const StoreCheck check = CheckSqliteStore(store);
    if (check.condition != StoreCondition::kDamaged) continue;
    if (stamp.empty()) stamp = StoreAsideStamp();
    if (const std::optional<std::string> aside = SetStoreAside(store, stamp)) {
      std::fprintf(stderr, "microclient: damaged store %s (%s) set aside as %s; starting it afresh\n", store.c_str(),
                   check.reason.c_str(), aside->c_str());
    } else {
      std::fprintf(stderr, "microclient: damaged store %s (%s) could not be set aside; what it keeps may be lost\n",
                   store.c_str(), check.reason.c_str());
    }
  }
}

}  // namespace mc
