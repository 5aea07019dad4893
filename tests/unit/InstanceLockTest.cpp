#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "system/InstanceLock.h"
#include "unit/support/TempDir.h"

namespace mc {
namespace {

// Answers the first request on `listener` with `answer` from a thread of its own; with nothing
// to answer, it holds the connection until the test is done with it.
class Listener {
 public:
  Listener(int fd, std::string answer) : fd_(fd) {
    thread_ = std::thread([this, answer] {
      pollfd ready{fd_, POLLIN, 0};
      if (::poll(&ready, 1, 5000) != 1) return;
      caller_ = AcceptOwnUser(fd_);
      if (caller_ < 0) return;
      char request[16] = {};
      pollfd readable{caller_, POLLIN, 0};
      if (::poll(&readable, 1, 5000) == 1 && ::recv(caller_, request, sizeof request - 1, 0) > 0) received_ = request;
      if (!answer.empty()) (void)!::send(caller_, answer.data(), answer.size(), MSG_NOSIGNAL);
    });
  }
  ~Listener() {
    if (thread_.joinable()) thread_.join();
    if (caller_ >= 0) ::close(caller_);
    ::close(fd_);
  }
  std::string Received() {
    if (thread_.joinable()) thread_.join();
    return received_;
  }

 private:
  int fd_;
  int caller_ = -1;
  std::string received_;
  std::thread thread_;
};

TEST(InstanceLock, OneHolderAtATimeUntilItsProcessEndsHoweverItEnds) {
  test::TempDir dir;
  const std::string lock = dir / "game.lock";
  const LockAttempt first = TryLockFile(lock);
  ASSERT_EQ(first.result, LockResult::kTaken);
  EXPECT_EQ(TryLockFile(lock).result, LockResult::kHeldElsewhere);

  // A program started meanwhile (a restart, the update's step) does not hold it on. The end of
  // a close-on-exec pipe tells when the program runs.
  int execed[2];
  ASSERT_EQ(::pipe2(execed, O_CLOEXEC), 0);
  const pid_t started = ::fork();
  ASSERT_GE(started, 0);
  if (started == 0) {
    ::execl("/bin/sleep", "sleep", "30", nullptr);
    ::_exit(127);
  }
  ::close(execed[1]);
  char none = 0;
  ASSERT_EQ(::read(execed[0], &none, 1), 0);
  ::close(execed[0]);
  ::close(first.fd);
  const LockAttempt again = TryLockFile(lock);
  ::kill(started, SIGKILL);
  ::waitpid(started, nullptr, 0);
  ASSERT_EQ(again.result, LockResult::kTaken);
  ::close(again.fd);

  // A holder killed without a word (a crash) lets go of the lock and leaves its socket file.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    const bool held = TryLockFile(lock).result == LockResult::kTaken && ListenAtLocalSocket(dir / "game.socket") >= 0;
    (void)!::write(ready[1], held ? "y" : "n", 1);
    ::pause();
    ::_exit(0);
  }
  char held = 0;
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  ::close(ready[0]);
  ::close(ready[1]);
  ASSERT_EQ(held, 'y');
  EXPECT_EQ(TryLockFile(lock).result, LockResult::kHeldElsewhere);
  std::thread killer([holder] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::kill(holder, SIGKILL);
  });
  const LockAttempt after = WaitForLockFile(lock, 10000);
  killer.join();
  ::waitpid(holder, nullptr, 0);
  ASSERT_EQ(after.result, LockResult::kTaken) << "waited for the holder to end";

  EXPECT_FALSE(AskOverLocalSocket(dir / "game.socket", "show\n", 5000).has_value()) << "no one listens there";
  const int listener = ListenAtLocalSocket(dir / "game.socket");
  EXPECT_GE(listener, 0) << "the socket file left behind is taken over";
  ::close(listener);
  ::close(after.fd);
}

TEST(InstanceLock, ALaterCopyAsksTheHolderAndHearsItsAnswer) {
  test::TempDir dir;
  // Longer than a socket address holds, as a data folder under a long home can be.
  const std::string folder = dir.Path() + "/" + std::string(120, 'd');
  dir.Write(std::string(120, 'd') + "/placeholder", "");
  const std::string socket = folder + "/game.socket";

  {
    Listener holder(ListenAtLocalSocket(socket), "shown\n");
    EXPECT_EQ(AskOverLocalSocket(socket, "show\n", 5000), std::optional<std::string>("shown"));
    EXPECT_EQ(holder.Received(), "show\n");
  }
  {
    // A holder that keeps the line open without an answer (it is ending) is given up on in time.
    Listener silent(ListenAtLocalSocket(socket), "");
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(AskOverLocalSocket(socket, "show\n", 300).has_value());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
  }
}

}  // namespace
}  // namespace mc
