#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mc {

// One running copy of a program per folder, and a way for a later copy to reach it: an
// exclusive lock on a file, which the kernel lets go of when the holding process ends however
// it ends, and a local socket beside it on which the holder listens.

enum class LockResult { kTaken, kHeldElsewhere, kFailed };

struct LockAttempt {
  LockResult result = LockResult::kFailed;
  // For kTaken: the descriptor that holds the lock (close-on-exec, so no started program holds
  // it on). The lock lasts while it is open.
  int fd = -1;
};

// Takes the lock on the file at `path` (made with mode 0600 when missing) without waiting.
LockAttempt TryLockFile(const std::string& path);
// The same, trying again until `timeoutMs` have passed while another process holds it.
LockAttempt WaitForLockFile(const std::string& path, unsigned timeoutMs);

// A non-blocking listening socket at `path`, which only the user's own processes can reach,
// taking the place of a socket file left there by a process that ended. The caller holds the
// lock that says it is the one to listen. -1 when none can be made.
int ListenAtLocalSocket(const std::string& path);

// The next waiting connection on `listener` from a process of this user, non-blocking; -1 when
// none is waiting. Connections of other users are refused.
int AcceptOwnUser(int listener);

// Connects to the socket at `path`, sends `request` and waits up to `timeoutMs` for a line in
// answer, which comes back without its line end. Nothing when no process listens there, or
// it closed the connection or said nothing in time.
std::optional<std::string> AskOverLocalSocket(const std::string& path, std::string_view request, unsigned timeoutMs);

}  // namespace mc
