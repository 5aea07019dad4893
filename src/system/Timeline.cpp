// Start-up marks into the file that MC_TIMELINE names; shared by every backend.
#include "platform/Timeline.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace mc {
namespace {

class TimelineFile {
 public:
  TimelineFile() {
    const char* path = std::getenv("MC_TIMELINE");
    // Close-on-exec: the web engine's helper processes and a restarted client write their own
    // marks, or none, but never into an inherited descriptor.
    if (path != nullptr && *path != '\0') file_ = std::fopen(path, "ae");
  }
  ~TimelineFile() {
    if (file_ != nullptr) std::fclose(file_);
  }
  TimelineFile(const TimelineFile&) = delete;
  TimelineFile& operator=(const TimelineFile&) = delete;

  void Write(const char* name) {
    if (file_ == nullptr) return;
    // steady_clock is CLOCK_MONOTONIC here, the clock of Python's time.monotonic().
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const long long ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    const std::lock_guard<std::mutex> lock(mutex_);
    // Flushed line by line: the process may end by _exit at any moment.
    std::fprintf(file_, "%lld %s\n", ns, name);
    std::fflush(file_);
  }

 private:
  std::FILE* file_ = nullptr;
  std::mutex mutex_;
};

}  // namespace

void TimelineMark(const char* name) {
  static TimelineFile file;
  file.Write(name);
}

}  // namespace mc
