#pragma once

#include <string>
#include <vector>

namespace mc {

// Starts `program` with `args` detached from this process (its own session, no terminal,
// standard streams on /dev/null) at the lowest scheduling priority. Does not wait for it; the
// program outlives this process. False when it could not be started.
bool SpawnDetachedIdle(const std::string& program, const std::vector<std::string>& args);

// The same at the normal priority, for a program started as the user would start it (a restart).
bool SpawnDetached(const std::string& program, const std::vector<std::string>& args);

// Milliseconds of the monotonic clock, wrapped to 32 bits like the system tick count.
unsigned MonotonicTickCount();

}  // namespace mc
