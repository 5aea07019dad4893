#pragma once

#include <memory>
#include <string>
#include <string_view>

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

  // Ends the process at once with `code`.
  void ExitProcess(int code) { ExitProcessImpl(code); }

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
};

}  // namespace mc
