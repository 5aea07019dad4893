#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/BrowserPeer.h"
#include "platform/Canvas.h"
#include "platform/Colour.h"
#include "platform/Font.h"
#include "platform/MappedFile.h"
#include "platform/MessageBox.h"
#include "platform/ToolTip.h"
#include "platform/WindowPeer.h"

namespace mc {

class Window;
class Dialog;
class BrowserControl;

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
  std::unique_ptr<WindowPeer> CreatePeer(Window& window, const WindowParams& params, Window* parent) {
    return CreatePeerImpl(window, params, parent);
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

  // --- Windows on the desktop: work area, system look, input state, z-order, timers, shell ---
  Rect GetWorkArea() const { return WorkAreaImpl(); }
  Size GetScreenSize() const { return ScreenSizeImpl(); }
  // The rectangle a window of `style` takes on the screen to have `client` as its client area.
  Rect AdjustWindowRect(const Rect& client, uint32_t style) const;
  Colour GetSysColour(SysColour which) const { return SysColourImpl(which); }
  // The font the desktop draws menus with.
  Font GetMenuFont() const { return MenuFontImpl(); }
  FontMetrics GetFontMetrics(const Font& font) const { return FontMetricsImpl(font); }
  // A canvas that draws into `target` (premultiplied ARGB) until it is destroyed.
  std::unique_ptr<Canvas> CreateBitmapCanvas(Bitmap& target) { return CreateBitmapCanvasImpl(target); }
  std::unique_ptr<ToolTipPeer> CreateToolTipPeer(Window& parent) { return CreateToolTipPeerImpl(parent); }
  // Opens an address with the user's default program for it. Only http, https and mailto
  // addresses are opened: an address from a skin or a page must not start a local program.
  bool ShellOpen(const std::string& addressGbk);
  // The pointer's position on the screen, if it can be read.
  std::optional<Point> GetCursorPos() const { return CursorPosImpl(); }
  // The window of this program under a screen point: top-level windows front to back, a
  // window's transparent pixels skipped, the deepest visible child; a disabled child counts as
  // part of its parent.
  Window* WindowFromPoint(Point screen) const;
  Window* GetCapture() const { return capture_; }
  // The window that loses the capture hears of it (OnCaptureChanged).
  void SetCapture(Window* window);
  void ReleaseCapture() { SetCapture(nullptr); }
  Window* GetFocus() const { return focus_; }
  // Moves the keyboard focus, telling the window that loses it and the one that gains it.
  // Backends call it when the desktop moved the focus, and NotifyFocusLost when it went to
  // something that is not one of the program's windows.
  void SetFocus(Window* window);
  void NotifyFocusLost(Window& window);
  bool SetTimer(Window& window, int id, unsigned ms);
  bool KillTimer(Window& window, int id);
  // Top-level and pop-up windows, front first. A window brought to the top takes the windows
  // it owns with it, so they stay above it.
  const std::vector<Window*>& ZOrder() const { return zOrder_; }
  void BringToTop(Window& window);
  void SendToBottom(Window& window);
  // Children and owned pop-ups of `window`, in creation order.
  std::vector<Window*> WindowsOwnedBy(const Window& window) const;
  // Window calls these as it is created and destroyed.
  void NoteWindowCreated(Window& window);
  void NoteWindowDestroyed(Window& window);
  // --- end of windows on the desktop ---

  // --- Browser controls ---
  // Starts the browser engine and its web process ahead of the first browser control, so
  // that the first page comes up sooner. Creating a control without it works too.
  void StartBrowserEngine() { StartBrowserEngineImpl(); }
  // The web view of a browser control being created; null when none can be made.
  std::unique_ptr<BrowserPeer> CreateBrowserPeer(BrowserControl& control) { return CreateBrowserPeerImpl(control); }
  // --- end of browser controls ---

 protected:
  virtual int MessageBoxImpl(Window* owner, const std::string& textGbk, const std::string& captionGbk,
                             unsigned flags) = 0;
  virtual std::string ExecutablePathImpl() const = 0;
  virtual std::string CurrentDirectoryImpl() const = 0;
  virtual std::string DesktopDirectoryImpl() const = 0;
  virtual bool StartNetworkImpl() = 0;
  virtual std::unique_ptr<WindowPeer> CreatePeerImpl(Window& window, const WindowParams& params, Window* parent) = 0;
  virtual void RunModalLoopImpl(Dialog& dialog) = 0;
  virtual void EndModalLoopImpl(Dialog& dialog) = 0;
  virtual void ExitProcessImpl(int code) = 0;
  virtual uint32_t TickCountImpl() const = 0;
  virtual bool PostMessageImpl(uint64_t targetHandle, unsigned message, uint64_t wParam, uint64_t lParam) = 0;
  virtual bool StartHiddenIdleImpl(const std::string& program, const std::vector<std::string>& args) = 0;
  // Windows on the desktop.
  virtual Rect WorkAreaImpl() const = 0;
  virtual Size ScreenSizeImpl() const = 0;
  // How far the desktop's frame of a window of `style` reaches beyond each side of its client area.
  virtual Rect FrameInsetsImpl(uint32_t style) const = 0;
  virtual Colour SysColourImpl(SysColour which) const = 0;
  virtual Font MenuFontImpl() const = 0;
  virtual FontMetrics FontMetricsImpl(const Font& font) const = 0;
  virtual std::unique_ptr<Canvas> CreateBitmapCanvasImpl(Bitmap& target) = 0;
  virtual std::unique_ptr<ToolTipPeer> CreateToolTipPeerImpl(Window& parent) = 0;
  // Gets only addresses that ShellOpen allows.
  virtual bool ShellOpenImpl(const std::string& addressGbk) = 0;
  virtual std::optional<Point> CursorPosImpl() const = 0;
  virtual bool SetTimerImpl(Window& window, int id, unsigned ms) = 0;
  virtual void KillTimerImpl(Window& window, int id) = 0;
  // Browser controls.
  virtual void StartBrowserEngineImpl() = 0;
  virtual std::unique_ptr<BrowserPeer> CreateBrowserPeerImpl(BrowserControl& control) = 0;

 private:
  mutable std::mutex windowsMutex_;
  std::map<uint64_t, Window*> windows_;
  uint64_t nextHandle_ = 0x10000;
  // Windows on the desktop; user-interface thread only.
  Window* capture_ = nullptr;
  Window* focus_ = nullptr;
  std::vector<Window*> zOrder_;
  std::set<std::pair<uint64_t, int>> timers_;
};

}  // namespace mc
