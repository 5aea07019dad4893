// Running a program file once to hear its answer, and the running program's own path, with
// POSIX calls. Implements Platform::RunningProgramPath and Platform::RunForFirstLine.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <thread>

#include "platform/Platform.h"
#include "system/ProgramOutput.h"

extern char** environ;

namespace mc {
namespace {

using Clock = std::chrono::steady_clock;

// A file that another process still holds open for writing cannot be started for a moment
// ("text file busy"): a process forked elsewhere in this program while the download was being
// written may hold it until it execs or closes its descriptors.
constexpr auto kBusyRetryFor = std::chrono::milliseconds(1000);

// Gives the run bit to everyone who may read the file.
bool MakeRunnable(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const mode_t runBits = (st.st_mode & (S_IRUSR | S_IRGRP | S_IROTH)) >> 2;
  return chmod(path.c_str(), (st.st_mode & 07777) | runBits) == 0;
}

// The child in a process group of its own (so a time-out ends whatever it started too), its
// input from /dev/null, its output into `outputFd`, its errors discarded, and none of this
// program's other descriptors.
pid_t Spawn(const std::string& path, const std::string& argument, int outputFd) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  if (posix_spawn_file_actions_init(&actions) != 0) return -1;
  if (posix_spawnattr_init(&attributes) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return -1;
  }
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, outputFd, 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  posix_spawnattr_setpgroup(&attributes, 0);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);

  std::string program = path;
  std::string arg = argument;
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t child = -1;
  const auto busyUntil = Clock::now() + kBusyRetryFor;
  int error = 0;
  while ((error = posix_spawn(&child, path.c_str(), &actions, &attributes, argv, environ)) == ETXTBSY &&
         Clock::now() < busyUntil) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? child : -1;
}

int MillisecondsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, INT_MAX));
}

// Reads the child's output until it closes it or the deadline passes; keeps the first bytes.
// True when the output was closed in time.
bool ReadUntilClosed(int fd, Clock::time_point deadline, std::string& kept) {
  char buffer[4096];
  for (;;) {
    pollfd waiting{fd, POLLIN, 0};
    const int ready = poll(&waiting, 1, MillisecondsUntil(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n == 0;
    if (kept.size() <= kMaxFirstLine) kept.append(buffer, static_cast<size_t>(n));
  }
}

// Waits for the child's exit until the deadline; true with its status when it ended in time.
bool WaitUntil(pid_t child, Clock::time_point deadline, int& status) {
  for (;;) {
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) return true;
    if (done < 0 && errno != EINTR) return false;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace

std::string Platform::RunningProgramPath() {
  char buffer[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

std::optional<std::string> Platform::RunForFirstLine(const std::string& path, const std::string& argument,
                                                     unsigned timeoutMs) const {
  if (path.empty() || !MakeRunnable(path)) return std::nullopt;
  int output[2];
  if (pipe2(output, O_CLOEXEC) != 0) return std::nullopt;
  const pid_t child = Spawn(path, argument, output[1]);
  close(output[1]);
  if (child < 0) {
    close(output[0]);
    return std::nullopt;
  }
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::string kept;
  const bool closed = ReadUntilClosed(output[0], deadline, kept);
  close(output[0]);
  int status = 0;
  if (!closed || !WaitUntil(child, deadline, status)) {
    kill(-child, SIGKILL);
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return std::nullopt;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return FirstLineOf(std::move(kept));
}

}  // namespace mc
