#pragma once

#include <optional>
#include <string>

namespace mc {

// What a look at an SQLite database file found.
enum class StoreCondition {
  kAbsent,   // nothing at the path: SQLite makes a new database there
  kSound,    // SQLite can use it (or it cannot be judged: in use, unreadable)
  kDamaged,  // SQLite cannot read it, and nothing that opens it would mend it
};

struct StoreCheck {
  StoreCondition condition = StoreCondition::kAbsent;
  std::string reason;  // for kDamaged: what is wrong, in a few words for a log line
};

// Judges the SQLite database at `path` as cheaply as it can be judged. A file that stands alone
// is judged by its 100-byte header and its size, which shows a file that is not a database, one
// cut short, and something other than a file in its place. When a rollback journal or a
// write-ahead log with content lies beside it, the file may be in the middle of a change that
// SQLite finishes or undoes when it opens it: then SQLite opens it and its quick check decides.
// Damage inside a file whose header and size are right is not looked for.
StoreCheck CheckSqliteStore(const std::string& path);

// Moves the store at `path` out of SQLite's way, with the journal, log and shared-memory files
// beside it: to `path`.damaged-`stamp` (a number added when that name is taken), each companion
// file keeping its suffix after the new name, so SQLite's tools open the pair together. Returns
// the store's new path; nothing when it could not be moved.
std::optional<std::string> SetStoreAside(const std::string& path, const std::string& stamp);

// The local time as YYYYMMDD-HHMMSS, for SetStoreAside.
std::string StoreAsideStamp();

}  // namespace mc
