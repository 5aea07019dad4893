// Checks of SQLite database files by their header and size, or by SQLite itself when a journal
// lies beside them, and the setting aside of damaged ones (POSIX).
#include "system/SqliteStoreCheck.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string_view>

namespace mc {
namespace {

constexpr size_t kHeaderSize = 100;
constexpr std::string_view kMagic{"SQLite format 3\0", 16};
// The files SQLite keeps beside a database, by the suffix of their names.
constexpr std::array<const char*, 3> kCompanions{"-journal", "-wal", "-shm"};

uint32_t BigEndian(const unsigned char* bytes, size_t count) {
  uint32_t value = 0;
  for (size_t i = 0; i < count; ++i) value = (value << 8) | bytes[i];
  return value;
}

StoreCheck Damaged(std::string reason) { return {StoreCondition::kDamaged, std::move(reason)}; }

// Whether a journal or log with content lies beside the database: it may hold a change that
// opening the database finishes or undoes. An empty one (left by a truncating journal mode, or
// by a log that was checkpointed) holds nothing.
bool HasPendingJournal(const std::string& path) {
  for (const char* suffix : {"-journal", "-wal"}) {
    struct stat st {};
    if (::stat((path + suffix).c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) return true;
  }
  return false;
}

// The file format's rules for the header (sqlite.org/fileformat.html, "The Database Header"),
// and its size against the page count the header gives.
StoreCheck CheckHeader(int fd, off_t size) {
  if (size == 0) return {StoreCondition::kSound, {}};  // SQLite takes an empty file as a new database
  unsigned char header[kHeaderSize];
  size_t have = 0;
  while (have < kHeaderSize) {
    const ssize_t n = ::pread(fd, header + have, kHeaderSize - have, static_cast<off_t>(have));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {StoreCondition::kSound, {}};  // unreadable: not ours to judge
    if (n == 0) break;
    have += static_cast<size_t>(n);
  }
  if (have < kHeaderSize) return Damaged("shorter than a database header");
  if (std::string_view(reinterpret_cast<const char*>(header), kMagic.size()) != kMagic) {
    return Damaged("not an SQLite database");
  }
  const uint32_t pageField = BigEndian(header + 16, 2);
  const uint32_t pageSize = pageField == 1 ? 65536 : pageField;
  const bool powerOfTwo = pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0;
  const bool versions = (header[18] == 1 || header[18] == 2) && (header[19] == 1 || header[19] == 2);
  const bool fractions = header[21] == 64 && header[22] == 32 && header[23] == 32;
  if (!powerOfTwo || !versions || !fractions || pageSize - header[20] < 480) return Damaged("damaged database header");
  // The page count in the header counts only when the change counter that wrote it is the
  // one the file carries; older writers left it stale, and the file's size counts instead.
  const uint32_t pages = BigEndian(header + 28, 4);
  const bool pagesValid = pages != 0 && BigEndian(header + 24, 4) == BigEndian(header + 92, 4);
  if (pagesValid && static_cast<uint64_t>(size) < static_cast<uint64_t>(pages) * pageSize) {
    return Damaged("cut short: " + std::to_string(size) + " of " + std::to_string(uint64_t{pages} * pageSize) +
                   " bytes");
  }
  if (!pagesValid && size % pageSize != 0) return Damaged("cut short inside a page");
  return {StoreCondition::kSound, {}};
}

// SQLite opens the database for writing, so that a change left in its journal is finished or
// undone as the engine would do it, and runs its quick check. Only an answer that the file is
// not a database or is corrupt counts as damage: a busy or unopenable file is left alone.
StoreCheck CheckWithSqlite(const std::string& path) {
  sqlite3* db = nullptr;
  int code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  std::string result;
  if (code == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    code = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &statement, nullptr);
    if (code == SQLITE_OK) {
      code = sqlite3_step(statement);
      if (code == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        result = text != nullptr ? reinterpret_cast<const char*>(text) : "";
      }
    }
    sqlite3_finalize(statement);
  }
  const std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  sqlite3_close(db);
  const int primary = code & 0xff;
  if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) return Damaged("SQLite: " + message);
  if (code == SQLITE_ROW && result != "ok") return Damaged("SQLite's check: " + result.substr(0, 200));
  return {StoreCondition::kSound, {}};
}

// Renames without replacing anything at `to`. Where the file system cannot promise that in one
// step, a look first (the caller owns the folder's stores while it runs).
bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  struct stat st {};
  if (::lstat(to.c_str(), &st) == 0 || errno != ENOENT) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

StoreCheck CheckSqliteStore(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return {};
    return {StoreCondition::kSound, {}};
  }
  if (!S_ISREG(st.st_mode)) return Damaged(S_ISDIR(st.st_mode) ? "a folder in its place" : "not a file");
  if (HasPendingJournal(path)) return CheckWithSqlite(path);
  // Non-blocking: the file was regular a moment ago, but a FIFO put in its place must not hold
  // up the start.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {StoreCondition::kSound, {}};
  struct stat opened {};
  StoreCheck check{StoreCondition::kSound, {}};
  if (::fstat(fd, &opened) == 0) {
    check = S_ISREG(opened.st_mode) ? CheckHeader(fd, opened.st_size) : Damaged("not a file");
  }
  ::close(fd);
  return check;
}

std::optional<std::string> SetStoreAside(const std::string& path, const std::string& stamp) {
  const std::string base = path + ".damaged-" + stamp;
  std::string target = base;
  bool moved = false;
  for (int number = 2; number <= 100; ++number) {
    if (RenameNoReplace(path, target)) {
      moved = true;
      break;
    }
    if (errno != EEXIST && errno != ENOTEMPTY) return std::nullopt;
    target = base + "-" + std::to_string(number);
  }
  if (!moved) return std::nullopt;
  // A journal left beside a new database would be played back into it.
  for (const char* suffix : kCompanions) {
    const std::string companion = path + suffix;
    struct stat st {};
    if (::lstat(companion.c_str(), &st) != 0) continue;
    if (!RenameNoReplace(companion, target + suffix)) ::unlink(companion.c_str());
  }
  return target;
}

std::string StoreAsideStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char text[32] = "0";
  if (::localtime_r(&now, &local) != nullptr) std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

}  // namespace mc
