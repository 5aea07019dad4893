// GTK backend: the claim of the running copy (DesktopInstance.h). The first copy locks a file in
// the program's data folder and listens on a socket beside it; a later copy that finds the lock
// held asks over the socket for the first copy's window, which the first copy brings to the
// front (out of a minimised state too), shows the player why it does not run, and ends.
#include "platform/DesktopInstance.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <list>
#include <string_view>

#include "backends/gtk/GtkDataFolders.h"
#include "backends/gtk/GtkPresentWindow.h"
#include "backends/gtk/GtkWindowPeer.h"
#include "system/InstanceLock.h"
#include "toolkit/Window.h"

namespace mc {
namespace {

// A later copy's request, and the running copy's answers: its window was shown, or it runs
// without a window to show (hidden in the notification area).
constexpr std::string_view kShowRequest = "show\n";
constexpr std::string_view kShownAnswer = "shown\n";
constexpr std::string_view kRunningAnswer = "running\n";
// A copy that is still starting has no window yet: it looks again every kLookMs, up to
// kWindowWaitMs, before it answers that it runs all the same. A later copy waits a little
// longer than that for the answer; without one, the running copy was ending (a restart starts
// the next copy before it ends), and the later copy waits for the lock instead.
constexpr unsigned kLookMs = 100;
constexpr unsigned kWindowWaitMs = 2000;
constexpr unsigned kAnswerWaitMs = 4000;
constexpr unsigned kLockWaitMs = 10000;
constexpr size_t kLongestRequest = 64;

class GtkDesktopInstance final : public DesktopInstance {
 public:
  GtkDesktopInstance(Platform& platform, std::string socketPath)
      : platform_(platform), socketPath_(std::move(socketPath)) {
    listener_ = ListenAtLocalSocket(socketPath_);
    if (listener_ < 0) {
      std::fprintf(stderr, "microclient: cannot listen at %s: a second copy will not find this one's window\n",
                   socketPath_.c_str());
      return;
    }
    listenerWatch_ = g_unix_fd_add(listener_, G_IO_IN, OnListenerReady, this);
  }

  // The lock stays: it is let go of when the process has ended, after the engine has closed
  // the stores. Later copies are not answered from here on: they wait for the lock.
  ~GtkDesktopInstance() override {
    for (Caller& caller : callers_) caller.Close();
    if (listenerWatch_ != 0) g_source_remove(listenerWatch_);
    if (listener_ >= 0) {
      ::close(listener_);
      ::unlink(socketPath_.c_str());
    }
  }

  GtkDesktopInstance(const GtkDesktopInstance&) = delete;
  GtkDesktopInstance& operator=(const GtkDesktopInstance&) = delete;

 private:
  // A later copy on the line: its request as read so far, and how long its window was looked for.
  struct Caller {
    GtkDesktopInstance* owner = nullptr;
    int fd = -1;
    guint watch = 0;
    guint timer = 0;
    std::string request;
    unsigned lookedMs = 0;

    void Close() {
      if (watch != 0) g_source_remove(watch);
      if (timer != 0) g_source_remove(timer);
      if (fd >= 0) ::close(fd);
      watch = timer = 0;
      fd = -1;
    }
  };

  static gboolean OnListenerReady(gint, GIOCondition, gpointer data) {
    auto* self = static_cast<GtkDesktopInstance*>(data);
    for (int fd; (fd = AcceptOwnUser(self->listener_)) >= 0;) {
      Caller& caller = self->callers_.emplace_back();
      caller.owner = self;
      caller.fd = fd;
      caller.watch = g_unix_fd_add(fd, G_IO_IN, OnCallerReady, &caller);
    }
    return G_SOURCE_CONTINUE;
  }

  static gboolean OnCallerReady(gint fd, GIOCondition, gpointer data) {
    auto* caller = static_cast<Caller*>(data);
    char buffer[kLongestRequest];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return G_SOURCE_CONTINUE;
    if (n > 0) caller->request.append(buffer, static_cast<size_t>(n));
    const size_t end = caller->request.find('\n');
    if (n > 0 && end == std::string::npos && caller->request.size() < kLongestRequest) return G_SOURCE_CONTINUE;
    caller->watch = 0;
    if (caller->request == kShowRequest) {
      caller->owner->LookForWindow(*caller);
    } else {
      caller->owner->Drop(*caller);  // closed early, or not one of ours
    }
    return G_SOURCE_REMOVE;
  }

  static gboolean OnLookAgain(gpointer data) {
    auto* caller = static_cast<Caller*>(data);
    caller->timer = 0;
    caller->lookedMs += kLookMs;
    caller->owner->LookForWindow(*caller);
    return G_SOURCE_REMOVE;
  }

  void LookForWindow(Caller& caller) {
    if (ShowFrontWindow()) {
      Answer(caller, kShownAnswer);
    } else if (caller.lookedMs >= kWindowWaitMs) {
      Answer(caller, kRunningAnswer);
    } else {
      caller.timer = g_timeout_add(kLookMs, OnLookAgain, &caller);
    }
  }

  // The answer is a few bytes on a new connection: it fits the socket's buffer at once.
  void Answer(Caller& caller, std::string_view answer) {
    if (::send(caller.fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT) < 0) {
      std::fprintf(stderr, "microclient: a second copy could not be answered\n");
    }
    Drop(caller);
  }

  void Drop(Caller& caller) {
    caller.Close();
    std::erase_if(callers_, [](const Caller& c) { return c.fd < 0; });
  }

  // The program's front window without an owner (the launcher's picture, or the game window)
  // comes to the front as the player's click on its taskbar button would bring it: out of a
  // minimised state, raised, with the keyboard. Its owned windows come along above it.
  bool ShowFrontWindow() {
    Window* front = nullptr;
    for (Window* window : platform_.ZOrder()) {
      if (window->GetKind() == WindowKind::kTopLevel && window->GetParent() == nullptr && window->IsWindowVisible() &&
          GtkWindowPeer::ToplevelOf(*window) != nullptr) {
        front = window;
        break;
      }
    }
    if (front == nullptr) return false;
    PresentAtPlayersRequest(GtkWindowPeer::ToplevelOf(*front));
    platform_.BringToTop(*front);
    return true;
  }

  Platform& platform_;
  std::string socketPath_;
  int listener_ = -1;
  guint listenerWatch_ = 0;
  // Watches hold pointers to their callers: a list keeps them in place as others come and go.
  std::list<Caller> callers_;
};

}  // namespace

std::unique_ptr<DesktopInstance> ClaimDesktopInstance(Platform& platform, const std::string& refusalGbk) {
  const std::string folder = ProgramDataFolder();
  const std::string name = ProgramFolderName();
  // The folder keeps the pages' cookies: private to the user when it is made here.
  if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) {
    std::fprintf(stderr, "microclient: cannot make %s: running without the check for another copy\n", folder.c_str());
    return std::make_unique<DesktopInstance>();
  }
  const std::string lockPath = folder + "/" + name + ".lock";
  const std::string socketPath = folder + "/" + name + ".socket";
  LockAttempt lock = TryLockFile(lockPath);
  if (lock.result == LockResult::kHeldElsewhere) {
    const bool answered = AskOverLocalSocket(socketPath, kShowRequest, kAnswerWaitMs).has_value();
    if (!answered) lock = WaitForLockFile(lockPath, kLockWaitMs);
    if (answered || lock.result == LockResult::kHeldElsewhere) {
      platform.MessageBox(nullptr, refusalGbk, platform.ApplicationName(), kMbOk | kMbIconInformation);
      return nullptr;
    }
  }
  if (lock.result != LockResult::kTaken) {
    std::fprintf(stderr, "microclient: cannot lock %s: running without the check for another copy\n", lockPath.c_str());
    return std::make_unique<DesktopInstance>();
  }
  // The descriptor is not closed: the lock lasts as long as the process.
  return std::make_unique<GtkDesktopInstance>(platform, socketPath);
}

}  // namespace mc
