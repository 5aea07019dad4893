#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace mc::test {

// Whether the process has ended; one that its parent has not collected yet counts as ended.
bool ProcessIsGone(pid_t pid);
// Waits up to `timeout` until it is gone; true when it is.
bool WaitUntilGone(pid_t pid, std::chrono::milliseconds timeout);

// The number of a process of this test that has ended and been collected.
pid_t EndedProcess();

// Starts `program` with `args` in `folder`, as a child of this test; -1 when it cannot be.
pid_t StartIn(const std::string& folder, const std::string& program, const std::vector<std::string>& args);
// Waits up to `timeout` for that child to end and collects it: its exit status, or nothing
// when it ended by a signal or did not end in time (it is then killed).
std::optional<int> WaitForExit(pid_t child, std::chrono::milliseconds timeout);

}  // namespace mc::test
