// The running copy's lock (flock) and its local socket (AF_UNIX); POSIX and Linux.
#include "system/InstanceLock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace mc {
namespace {

using Clock = std::chrono::steady_clock;

// The address of a socket file. A path longer than an address holds is reached through its
// folder, opened here and named by its descriptor in /proc, which the kernel resolves to the
// folder itself; the folder stays open while the address is in use.
class SocketAddress {
 public:
  explicit SocketAddress(const std::string& path) {
    std::string name = path;
    if (name.size() >= sizeof address_.sun_path) {
      const size_t slash = path.rfind('/');
      if (slash == std::string::npos) return;
      folder_ = ::open(path.substr(0, slash + 1).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      if (folder_ < 0) return;
      name = "/proc/self/fd/" + std::to_string(folder_) + path.substr(slash);
      if (name.size() >= sizeof address_.sun_path) return;
    }
    address_.sun_family = AF_UNIX;
    std::memcpy(address_.sun_path, name.c_str(), name.size() + 1);
    valid_ = true;
  }
  ~SocketAddress() {
    if (folder_ >= 0) ::close(folder_);
  }
  SocketAddress(const SocketAddress&) = delete;
  SocketAddress& operator=(const SocketAddress&) = delete;

  bool Valid() const { return valid_; }
  const sockaddr* Get() const { return reinterpret_cast<const sockaddr*>(&address_); }
  socklen_t Size() const { return sizeof address_; }

 private:
  sockaddr_un address_{};
  int folder_ = -1;
  bool valid_ = false;
};

int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

LockAttempt TryLockFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return {};
  int locked;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked == 0) return {LockResult::kTaken, fd};
  const LockResult result = errno == EWOULDBLOCK ? LockResult::kHeldElsewhere : LockResult::kFailed;
  ::close(fd);
  return {result, -1};
}

LockAttempt WaitForLockFile(const std::string& path, unsigned timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const LockAttempt attempt = TryLockFile(path);
    if (attempt.result != LockResult::kHeldElsewhere || Clock::now() >= deadline) return attempt;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

int ListenAtLocalSocket(const std::string& path) {
  const SocketAddress address(path);
  if (!address.Valid()) return -1;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  // Only a socket is taken away: the holder of the lock is the only one to listen here.
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) ::unlink(path.c_str());
  // Unreachable for other users from the start: Linux gives the socket file the mode of the
  // socket itself (less the umask). Connections of others are refused besides.
  if (::fchmod(fd, 0600) != 0 || ::bind(fd, address.Get(), address.Size()) != 0 || ::listen(fd, 8) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int AcceptOwnUser(int listener) {
  for (;;) {
    const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return -1;
    }
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid()) return fd;
    ::close(fd);
  }
}

std::optional<std::string> AskOverLocalSocket(const std::string& path, std::string_view request, unsigned timeoutMs) {
  const SocketAddress address(path);
  if (!address.Valid()) return std::nullopt;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> answer;
  // The request is a few bytes: it fits the socket's buffer whole, whatever the listener does.
  if (::connect(fd, address.Get(), address.Size()) == 0 &&
      ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string received;
    for (;;) {
      pollfd ready{fd, POLLIN, 0};
      const int polled = ::poll(&ready, 1, MillisecondsLeft(deadline));
      if (polled < 0 && errno == EINTR) continue;
      if (polled <= 0) break;
      char buffer[256];
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      received.append(buffer, static_cast<size_t>(n));
      if (const size_t end = received.find('\n'); end != std::string::npos) {
        answer = received.substr(0, end);
        break;
      }
      if (received.size() > 1024) break;
    }
  }
  ::close(fd);
  return answer;
}

}  // namespace mc
