#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/Files.h"
#include "platform/MappedFile.h"
#include "skin/ZipArchive.h"
#include "tools/skin/SkinTool.h"
#include "unit/support/TempDir.h"

namespace mc {
namespace {

// Runs `open` on a thread. Should it block in open() on the FIFO, a writer comes and goes, which
// releases the open and ends any read that follows, so that a regression fails the test
// instead of hanging it.
bool ReturnsWithoutAWriter(const std::string& fifo, const std::function<bool()>& open) {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false, refused = false;
  std::thread worker([&] {
    const bool result = !open();
    std::lock_guard lock(mutex);
    finished = true;
    refused = result;
    done.notify_one();
  });
  std::unique_lock lock(mutex);
  const bool inTime = done.wait_for(lock, std::chrono::seconds(10), [&] { return finished; });
  lock.unlock();
  if (!inTime) {
    const int writer = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    if (writer >= 0) ::close(writer);
    worker.join();
    return false;
  }
  worker.join();
  return refused;
}

TEST(NonRegularFile, FifoIsRefusedAtOnceByEveryReader) {
  test::TempDir dir;
  const std::string fifo = dir / "config.zip";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  MappedFile::Error error = MappedFile::Error::kNone;
  const std::vector<std::pair<const char*, std::function<bool()>>> readers = {
      {"mapping (the program file)", [&] { return MappedFile::Open(fifo, &error) != nullptr; }},
      {"whole-file read", [&] { return ReadWholeFile(fifo).has_value(); }},
      {"fallback config.zip", [&] { return ZipArchive::OpenFile(fifo) != nullptr; }},
      {"skin tool",
       [&] {
         std::string error;
         return tool::OpenAnySkin(fifo, &error) != nullptr;
       }},
  };
  for (const auto& [what, open] : readers) EXPECT_TRUE(ReturnsWithoutAWriter(fifo, open)) << what;
  EXPECT_EQ(error, MappedFile::Error::kCannotMap) << "exists, but cannot be mapped";
  EXPECT_FALSE(MappedFile::Open(dir / "missing", &error));
  EXPECT_EQ(error, MappedFile::Error::kCannotOpen);
}

}  // namespace
}  // namespace mc
