/*
 * Checks how a SQLite file is judged as sound, damaged or absent, and how a store is moved out of
 * the way. Real databases are made with SQLite, then cut or patched byte by byte, so the cases
 * depend on SQLite's file format. One test forks a writer that dies inside a transaction, to leave
 * a journal that SQLite has to roll back. The last test compares file contents before and after
 * the move, including the companion files.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>

#include "system/SqliteStoreCheck.h"
#include "unit/support/TempDir.h"

namespace mc {
namespace {

// Reads in binary so that the bytes can be cut and written back unchanged. A file that cannot be
// opened gives an empty string, the same as an empty file.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// ASSERT_EQ needs a void function and returns from this one only: after a failed statement the
// caller carries on, with the test already marked as failed.
void Exec(sqlite3* db, const char* sql) {
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
}

// A database of several 4 KiB pages, as a cookie store holds them: a table of rows.
void MakeDatabase(const std::string& path, int rows = 200) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // The page size takes effect only if it is set before the first table is written.
  Exec(db, "PRAGMA page_size = 4096");
  Exec(db, "CREATE TABLE cookies (name TEXT, value TEXT)");
  // One transaction around the inserts spares a commit to disk for each row. With 200 rows of 104
  // text bytes the file holds over 20,000 bytes, more than the three pages the header test asks
  // for.
  Exec(db, "BEGIN");
  for (int i = 0; i < rows; ++i) {
    Exec(db, "INSERT INTO cookies VALUES ('name', printf('%.*c', 100, 'v'))");
  }
  Exec(db, "COMMIT");
  sqlite3_close(db);
}

// Gives -1 when opening, preparing or stepping fails, so an unreadable database differs from an
// empty table. Finalize and close accept null, which lets the failure paths share the clean-up;
// the statement goes first because an unfinished one keeps the connection from closing.
int Rows(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_stmt* statement = nullptr;
  int count = -1;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT count(*) FROM cookies", -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    count = sqlite3_column_int(statement, 0);
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return count;
}

TEST(SqliteStoreCheck, JudgesAFileByItsHeaderAndSize) {
  test::TempDir dir;
  const std::string sound = dir / "sound.sqlite";
  MakeDatabase(sound);
  const std::string bytes = ReadAll(sound);
  ASSERT_GT(bytes.size(), 3 * 4096u);
  // The fixed seed gives the same noise on each run, so a failure can be repeated.
  std::mt19937 random(7);
  std::string noise(bytes.size(), '\0');
  for (char& c : noise) c = static_cast<char>(random());
  std::string badPageSize = bytes;
  // Bytes 16 and 17 hold the page size, big-endian: 4096 is 10 00, and changing the first byte
  // makes it 30 00, which is 12288.
  badPageSize[16] = 0x30;  // 0x3000: not a power of two
  std::string staleCount = bytes.substr(0, 2 * 4096);
  // Bytes 92 to 95 must equal the change counter for the header's page count to be valid. With the
  // last byte raised by one they differ, so two whole pages pass as sound, while the same cut
  // without this change is damaged.
  staleCount[95] = static_cast<char>(staleCount[95] + 1);  // the page count no longer counts

  const struct {
    const char* name;
    std::string bytes;
    StoreCondition expected;
  } cases[] = {
      {"sound", bytes, StoreCondition::kSound},
      {"empty: SQLite's new database", "", StoreCondition::kSound},
      {"cut at a page's end", bytes.substr(0, 2 * 4096), StoreCondition::kDamaged},
      {"cut inside a page", bytes.substr(0, bytes.size() / 2 + 100), StoreCondition::kDamaged},
      {"cut inside the header", bytes.substr(0, 60), StoreCondition::kDamaged},
      {"random bytes", noise, StoreCondition::kDamaged},
      {"page size not a power of two", badPageSize, StoreCondition::kDamaged},
      {"stale page count, whole pages", staleCount, StoreCondition::kSound},
      {"stale page count, a page cut", staleCount.substr(0, 4096 + 10), StoreCondition::kDamaged},
  };
  for (const auto& c : cases) {
    const std::string path = dir.Write(std::string(c.name) + ".sqlite", c.bytes);
    const StoreCheck check = CheckSqliteStore(path);
    EXPECT_EQ(check.condition, c.expected) << c.name << ": " << check.reason;
    // A reason accompanies the damaged verdict and no other.
    EXPECT_EQ(check.reason.empty(), c.expected != StoreCondition::kDamaged) << c.name;
  }

  EXPECT_EQ(CheckSqliteStore(dir / "missing.sqlite").condition, StoreCondition::kAbsent);
  ASSERT_EQ(::mkdir((dir / "folder.sqlite").c_str(), 0700), 0);
  EXPECT_EQ(CheckSqliteStore(dir / "folder.sqlite").condition, StoreCondition::kDamaged);
  // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a
  // blocking open would hang the test.
  ASSERT_EQ(::mkfifo((dir / "fifo.sqlite").c_str(), 0600), 0);
  EXPECT_EQ(CheckSqliteStore(dir / "fifo.sqlite").condition, StoreCondition::kDamaged) << "and it did not block";
}

// A writer that ended in the middle of a transaction leaves the database changed in place and
// the journal that undoes it: the header alone cannot judge that, SQLite can.
TEST(SqliteStoreCheck, LetsSqliteFinishAChangeLeftInAJournal) {
  test::TempDir dir;
  const std::string path = dir / "cookies.sqlite";
  MakeDatabase(path, 50);
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  // The child leaves through _exit without closing the connection, so SQLite gets no chance to
  // roll back or delete the journal. The three inserts double 50 rows to 100, 200 and 400, far
  // more than a cache of two pages holds.
  if (writer == 0) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // A cache of a few pages spills the transaction's pages into the database file.
    sqlite3_exec(db,
                 "PRAGMA cache_size = 2; BEGIN; INSERT INTO cookies SELECT name, value FROM cookies;"
                 "INSERT INTO cookies SELECT name, value FROM cookies; INSERT INTO cookies SELECT * FROM cookies;",
                 nullptr, nullptr, nullptr);
    ::_exit(0);  // no commit, no rollback
  }
  int status = 0;
  ASSERT_EQ(::waitpid(writer, &status, 0), writer);
  // Without a journal that has content the database would need no recovery, and the checks below
  // would prove nothing.
  struct stat journal {};
  ASSERT_EQ(::stat((path + "-journal").c_str(), &journal), 0);
  ASSERT_GT(journal.st_size, 0);

  EXPECT_EQ(CheckSqliteStore(path).condition, StoreCondition::kSound);
  // Rows opens the file read-only, and such a connection cannot roll back a journal itself: a
  // count of 50 therefore shows that the check had already done so.
  EXPECT_EQ(Rows(path), 50) << "the unfinished transaction was undone";

  // Random bytes in place of the database: the journal cannot mend that.
  test::TempDir other;
  const std::string damaged = other.Write("cookies.sqlite", std::string(8192, 'x'));
  other.Write("cookies.sqlite-journal", std::string(512, 'j'));
  EXPECT_EQ(CheckSqliteStore(damaged).condition, StoreCondition::kDamaged);
}

TEST(SqliteStoreCheck, SetsAStoreAsideWithItsCompanionsUnderAFreeName) {
  test::TempDir dir;
  const std::string store = dir.Write("cookies.sqlite", "store");
  dir.Write("cookies.sqlite-journal", "journal");
  dir.Write("cookies.sqlite-wal", "log");
  // This name is taken, so the move has to pick the next one, ending in -2, and leave the earlier
  // file as it was.
  dir.Write("cookies.sqlite.damaged-20260101-120000", "an earlier one");

  const std::optional<std::string> aside = SetStoreAside(store, "20260101-120000");
  ASSERT_TRUE(aside.has_value());
  EXPECT_EQ(*aside, dir / "cookies.sqlite.damaged-20260101-120000-2");
  EXPECT_EQ(ReadAll(*aside), "store");
  // SQLite finds a journal or log by the database's name plus a suffix, so the companions must
  // take the new name too, or they would no longer belong to the store.
  EXPECT_EQ(ReadAll(*aside + "-journal"), "journal");
  EXPECT_EQ(ReadAll(*aside + "-wal"), "log");
  EXPECT_EQ(ReadAll(dir / "cookies.sqlite.damaged-20260101-120000"), "an earlier one");
  // lstat does not follow links, so even a dangling link left under the old name would count as
  // still there.
  for (const char* gone : {"cookies.sqlite", "cookies.sqlite-journal", "cookies.sqlite-wal"}) {
    struct stat st {};
    EXPECT_NE(::lstat((dir / gone).c_str(), &st), 0) << gone;
  }

  // A folder in the store's place goes aside whole.
  dir.Write("IndexedDB.sqlite3/inside", "x");
  const std::optional<std::string> folder = SetStoreAside(dir / "IndexedDB.sqlite3", "20260101-120000");
  ASSERT_TRUE(folder.has_value());
  EXPECT_EQ(ReadAll(*folder + "/inside"), "x");
  EXPECT_FALSE(SetStoreAside(dir / "missing.sqlite", "20260101-120000").has_value());
}

}  // namespace
}  // namespace mc
