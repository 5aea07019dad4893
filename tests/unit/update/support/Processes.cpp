/*
 * Starts, watches and collects child processes with plain POSIX calls and /proc. Waiting is done
 * by polling every 10 ms against a steady clock, so a process that never ends cannot block a test
 * beyond its timeout.
 */
#include "unit/update/support/Processes.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <thread>

namespace mc::test {
namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

bool ProcessIsGone(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  // The state letter follows the program name in parentheses; Z marks a zombie. An empty read
  // means there is no such process.
  const std::string stat{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return stat.empty() || stat.find(") Z ") != std::string::npos;
}

bool WaitUntilGone(pid_t pid, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!ProcessIsGone(pid) && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return ProcessIsGone(pid);
}

pid_t EndedProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  while (child > 0 && waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return child;
}

pid_t StartIn(const std::string& folder, const std::string& program, const std::vector<std::string>& args) {
  // The argument array is built before fork(), leaving the child only chdir, execv and _exit to
  // call.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(folder.c_str()) == 0) execv(program.c_str(), argv.data());
    // A failed chdir or execv shows up as exit status 127, not as a failed start.
    _exit(127);
  }
  return child;
}

std::optional<int> WaitForExit(pid_t child, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) break;
    if (done < 0 && errno != EINTR) return std::nullopt;
    if (Clock::now() >= deadline) {
      kill(child, SIGKILL);
      // SIGKILL alone would leave a zombie, so the child is still collected here.
      while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!WIFEXITED(status)) return std::nullopt;
  return WEXITSTATUS(status);
}

}  // namespace mc::test
