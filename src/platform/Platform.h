#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/MappedFile.h"
#include "platform/MessageBox.h"
#include "platform/WindowPeer.h"

namespace mc {

class Window;
class Dialog;

// The services of the desktop and the system that the program uses, in its own terms. The
// application object and every window hold one Platform: the real one on the desktop, a
// simulated one in tests. Public operations are the same for every backend and do the shared
// work (resolving paths, bookkeeping); each backend supplies the protected ...Impl hooks.
class Platform {
 public:
  // File-name endings of this platform's executables, shortcuts and scripts.
  static constexpr std::string_view kExecutableSuffix = "";
  static constexpr std::string_view kLinkSuffix = ".desktop";
  static constexpr std::string_view kScriptSuffix = ".sh";

  virtual ~Platform() = default;

  // A modal message box. Texts are GBK; `owner` may be null. Returns the chosen button.
  int MessageBox(Window* owner, const std::string& textGbk, const std::string& captionGbk, unsigned flags);

  // Paths: the running executable, the current directory, the user's desktop folder.
  std::string ExecutablePath() const { return ExecutablePathImpl(); }
  std::string CurrentDirectory() const { return CurrentDirectoryImpl(); }
  std::string DesktopDirectory() const { return DesktopDirectoryImpl(); }
  // A relative path counts from the current directory.
  std::string ResolvePath(const std::string& path) const;

  bool FileHasAttributes(const std::string& path) const;
  bool DeleteFile(const std::string& path) const;
  std::unique_ptr<MappedFile> MapExecutable(MappedFile::Error* error) const;

  // Starts the network stack once per process; false when it cannot be started.
  bool StartNetwork() { return StartNetworkImpl(); }

  // Windows: the backend makes a peer for a window being created, and runs modal loops.
  std::unique_ptr<WindowPeer> CreatePeer(Window& window, const WindowSpec& spec, Window* parent) {
    return CreatePeerImpl(window, spec, parent);
  }
  void RunModalLoop(Dialog& dialog) { RunModalLoopImpl(dialog); }
  void EndModalLoop(Dialog& dialog) { EndModalLoopImpl(dialog); }

  // Every created window has a handle that stays unique for the life of the process, so a
  // message posted to a window that has gone meanwhile finds nothing instead of a stale object.
  uint64_t RegisterWindow(Window& window);
  void UnregisterWindow(uint64_t handle);
  Window* FindWindow(uint64_t handle) const;  // user-interface thread only
  bool IsWindowHandle(uint64_t handle) const;
  // Delivers a posted message on the user-interface thread; backends call this.
  void DeliverPostedMessage(uint64_t targetHandle, unsigned message, uint64_t wParam, uint64_t lParam);

  // Ends the process at once with `code`.
  void ExitProcess(int code) { ExitProcessImpl(code); }

  // Milliseconds since the system started, wrapping at 32 bits like the system tick count.
  uint32_t TickCount() const { return TickCountImpl(); }

  // Queues a message for `target` from any thread; it is delivered on the user-interface
  // thread, to the window's OnPostedMessage, if the window still exists then. Returns false
  // when no window has that handle.
  bool PostMessage(uint64_t targetHandle, unsigned message, uint64_t wParam, uint64_t lParam) {
    return PostMessageImpl(targetHandle, message, wParam, lParam);
  }

  // Starts `program` with `args` in the background, hidden, at idle priority, and does not wait
  // for it. Returns false when it could not be started.
  bool StartHiddenIdle(const std::string& program, const std::vector<std::string>& args) {
    return StartHiddenIdleImpl(program, args);
  }

 protected:
  virtual int MessageBoxImpl(Window* owner, const std::string& textGbk, const std::string& captionGbk,
                             unsigned flags) = 0;
  virtual std::string ExecutablePathImpl() const = 0;
  virtual std::string CurrentDirectoryImpl() const = 0;
  virtual std::string DesktopDirectoryImpl() const = 0;
  virtual bool StartNetworkImpl() = 0;
  virtual std::unique_ptr<WindowPeer> CreatePeerImpl(Window& window, const WindowSpec& spec, Window* parent) = 0;
  virtual void RunModalLoopImpl(Dialog& dialog) = 0;
  virtual void EndModalLoopImpl(Dialog& dialog) = 0;
  virtual void ExitProcessImpl(int code) = 0;
  virtual uint32_t TickCountImpl() const = 0;
  virtual bool PostMessageImpl(uint64_t targetHandle, unsigned message, uint64_t wParam, uint64_t lParam) = 0;
  virtual bool StartHiddenIdleImpl(const std::string& program, const std::vector<std::string>& args) = 0;

 private:
  mutable std::mutex windowsMutex_;
  std::map<uint64_t, Window*> windows_;
  uint64_t nextHandle_ = 0x10000;
};

}  // namespace mc
