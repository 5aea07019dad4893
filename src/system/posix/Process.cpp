// Process start-up and the tick count with POSIX calls; shared by every backend.
#include "system/Process.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace mc {

namespace {

enum class Priority { kNormal, kIdle };

bool Spawn(const std::string& program, const std::vector<std::string>& args, Priority priority) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  // The grandchild reports a failed exec through this pipe; a successful exec closes it.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return false;
  const pid_t child = fork();
  if (child < 0) {
    close(report[0]);
    close(report[1]);
    return false;
  }
  if (child == 0) {
    // Only async-signal-safe calls from here on: the parent may have other threads.
    setsid();
    if (fork() != 0) _exit(0);  // the grandchild is adopted by init: no zombie, no waiting
    if (priority == Priority::kIdle) setpriority(PRIO_PROCESS, 0, 19);
    // Nothing of this process's but the report pipe survives the exec (the display connection,
    // sockets, files), whether or not the libraries asked for that themselves.
    close_range(3, ~0u, CLOSE_RANGE_CLOEXEC);
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
    }
    execv(program.c_str(), argv.data());
    const int error = errno;
    (void)!write(report[1], &error, sizeof error);
    _exit(127);
  }
  close(report[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int error = 0;
  ssize_t n;
  while ((n = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  return n == 0;
}

}  // namespace

bool SpawnDetachedIdle(const std::string& program, const std::vector<std::string>& args) {
  return Spawn(program, args, Priority::kIdle);
}

bool SpawnDetached(const std::string& program, const std::vector<std::string>& args) {
  return Spawn(program, args, Priority::kNormal);
}

unsigned MonotonicTickCount() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const unsigned long long ms =
      static_cast<unsigned long long>(ts.tv_sec) * 1000ull + static_cast<unsigned long long>(ts.tv_nsec) / 1000000ull;
  return static_cast<unsigned>(ms & 0xffffffffull);
}

}  // namespace mc
