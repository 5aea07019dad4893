/*
 * Starts a child program without a shell, gathers its standard output through a pipe, and turns
 * its exit status into that text or an error message. The parent shuts its own write end, reads
 * until end of file, and only then waits for the child.
 */
#include "tools/skin/Command.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace mc::tool {

std::optional<std::string> RunCommand(const std::vector<std::string>& argv, const std::string& workingDirectory,
                                      std::string* error) {
  if (argv.empty()) {
    *error = "no command to run";
    return std::nullopt;
  }
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    *error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return std::nullopt;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The pipe's own descriptors close on exec; the copy dup2 makes does not, so the child keeps
  // just its standard output.
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (!workingDirectory.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held this end, read would never report end of file.
  close(pipeFds[1]);
  // posix_spawnp returns the error number instead of setting errno.
  if (spawned != 0) {
    close(pipeFds[0]);
    *error = "cannot run " + argv[0] + ": " + std::strerror(spawned);
    return std::nullopt;
  }
  std::string output;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
    if (got > 0)
      output.append(buffer, static_cast<size_t>(got));
    else if (got == 0 || errno != EINTR)
      break;
  }
  close(pipeFds[0]);
  // Waiting before the pipe is drained could hang: a child blocked on a full pipe never exits.
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    *error = argv[0] + (WIFEXITED(status) ? " failed with exit code " + std::to_string(WEXITSTATUS(status))
                                          : std::string(" was ended by a signal"));
    return std::nullopt;
  }
  return output;
}

}  // namespace mc::tool
