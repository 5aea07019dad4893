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
#include "platform/ComboBoxPeer.h"
#include "platform/DoubleClick.h"
#include "platform/Font.h"
#include "platform/MappedFile.h"
#include "platform/Message.h"
#include "platform/MessageBox.h"
#include "platform/PopupMenu.h"
#include "platform/Replacement.h"
#include "platform/Shortcut.h"
#include "platform/ToolTipPeer.h"
#include "platform/TrayIconPeer.h"
#include "platform/WindowPeer.h"

namespace mc {

class Window;
class Dialog;
class BrowserControl;
class ComboBox;

// The services of the desktop and the system that the program uses, in its own terms. The
// application object and every window hold one Platform: the real one on the desktop, a
// simulated one in tests. Public operations are the same for every backend and do the shared
// work (resolving paths, bookkeeping); each backend supplies the protected ...Impl hooks.
class Platform : protected Backend {
 public:
  virtual ~Platform() = default;

  // A modal message box. Texts are GBK; `owner` may be null. Returns the chosen button.
  int MessageBox(Window* owner, const std::string& textGbk, const std::string& captionGbk, unsigned flags);

  // Paths: the running executable, the current directory, the user's desktop folder.
  std::string ExecutablePath() const { return ExecutablePathImpl(); }
  std::string CurrentDirectory() const { return CurrentDirectoryImpl(); }
  std::string DesktopDirectory() const { return DesktopDirectoryImpl(); }
  // The program's display name: the executable's file name without folder and extension. It
  // captions the message boxes that name no caption of their own.
  std::string ApplicationName() const;
  // A relative path counts from the current directory.
  std::string ResolvePath(const std::string& path) const;

  bool FileHasAttributes(const std::string& path) const;
  bool DeleteFile(const std::string& path) const;
  std::unique_ptr<MappedFile> MapExecutable(MappedFile::Error* error) const;

  // --- This system's conventions: program files and desktop shortcuts ---
  // These are the same for every backend on one system; the build picks the system's forms.
  // The file name of a program called `stem` ("stem" here, "stem.exe" on other systems).
  std::string ProgramFileName(std::string_view stem) const;
  // The file name of a desktop shortcut called `name`, and whether a file name is one.
  std::string ShortcutFileName(std::string_view name) const;
  bool IsShortcutFileName(std::string_view fileName) const;
  // The program the shortcut at `path` starts; empty when it is unreadable or not a shortcut.
  std::optional<std::string> ReadShortcutTarget(const std::string& path) const;
  // Writes (or overwrites) a shortcut at `path`.
  bool WriteShortcut(const std::string& path, const ShortcutEntry& shortcut) const;
  // --- end of the system's conventions ---

  // --- Replacing the running program (self-update) ---
  // Where each system keeps the running program and how it swaps a program file in place; the
  // build picks the system's forms.
  // The path of the running program's file, empty when it cannot be read. Needs no platform
  // object, so the program can answer its version before any display is opened.
  static std::string RunningProgramPath();
  // Runs the program file at `path` once with `argument` as its only argument, with no input,
  // and returns the first line it writes (at most 255 bytes, without the line end) when it ends
  // by itself with exit code 0 within `timeoutMs`. Anything else gives nothing, and a program
  // still running at the time-out is killed. The file is made runnable first.
  std::optional<std::string> RunForFirstLine(const std::string& path, const std::string& argument,
                                             unsigned timeoutMs) const;
  // The file name of the replacement step called `stem`.
  std::string ReplacementScriptFileName(std::string_view stem) const;
  // What the replacement step starts once the program is in place: the program, when the
  // update ended the running one; nothing, when the running one ends by itself (the player
  // closed it) and the new one is for the player's next start.
  enum class AfterReplacement { kStartProgram, kStartNothing };
  // Writes the replacement step of `plan` to plan.script: wait until the process that started
  // it has ended, keep the installed program as the backup, give the downloaded one its name
  // and check that it starts there (run with plan.startCheckArgument, it ends with exit code 0
  // within `startCheckTimeoutMs`, counted in whole seconds; one still running then is killed
  // with whatever it started); when it does not, put the backup back. Then start the program in
  // place, or nothing, as `after` says. False, with no script left, when it cannot be written.
  bool WriteReplacement(const ReplacementPlan& plan, unsigned startCheckTimeoutMs, AfterReplacement after) const;
  // Starts the written replacement step hidden, at idle priority and detached, so that it
  // outlives this process, and tells it this process as the one to wait for. False when it
  // could not be started.
  bool StartReplacement(const ReplacementPlan& plan);
  // --- end of replacing the running program ---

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
  // Backends report each left-button press here, with the desktop's time of the press and its
  // screen position; the answer is the message `target` gets for it: a double click for the
  // second of two presses on one window within the desktop's double-click time and distance,
  // when the window wants double clicks, else a press.
  MessageKind LeftPressMessage(BackendKey, const Window& target, uint32_t timeMs, Point screen);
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
  // it owns with it, so they stay above it. A child brought to the top goes above its siblings.
  const std::vector<Window*>& ZOrder() const { return zOrder_; }
  void BringToTop(Window& window);
  // The children of `parent`, the one on top first: later ones lie above earlier ones until
  // one is brought to the top.
  std::vector<Window*> ChildrenFrontToBack(const Window& parent) const;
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

  // The drop-down list of a combo box being created; null when none can be made.
  std::unique_ptr<ComboBoxPeer> CreateComboBoxPeer(ComboBox& control) { return CreateComboBoxPeerImpl(control); }

  // --- Popup menus, the notification area and the browser cache ---
  // Shows `menu` for `owner` with its top-left corner at `screen` (moved where it would not fit
  // on the screen) and waits until the user chooses an item or dismisses the menu. Returns the
  // chosen item's id, 0 when none was chosen.
  int TrackPopupMenu(const PopupMenu& menu, Point screen, Window& owner);
  // Whether a notification area runs on the desktop now, to show the icons of TrayIcon.
  bool HasNotificationArea() const { return HasNotificationAreaImpl(); }
  // The notification-area icon of `owner` that `settings` describes; null when none can be made.
  // TrayIcon calls it; mouse events on the icon reach `owner` as TrayIconPeer.h says.
  std::unique_ptr<TrayIconPeer> CreateTrayIconPeer(Window& owner, const TrayIconSettings& settings) {
    return CreateTrayIconPeerImpl(owner, settings);
  }
  // Deletes every entry of the disk and memory caches that the browser controls share, for
  // every site, and returns when that is done; cookies and the pages' stored data stay. False
  // when the cache could not be cleaned.
  bool CleanBrowserCache() { return CleanBrowserCacheImpl(); }
  // --- end of popup menus, the notification area and the browser cache ---

  // Starts `program` with `args` as a process of its own, with this process's environment and
  // current directory and nothing else inherited, and does not wait for it (a restart).
  // Returns false when it could not be started.
  bool StartProgram(const std::string& program, const std::vector<std::string>& args) {
    return StartProgramImpl(program, args);
  }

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
  virtual DoubleClickRule DoubleClickRuleImpl() const = 0;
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
  virtual std::unique_ptr<ComboBoxPeer> CreateComboBoxPeerImpl(ComboBox& control) = 0;
  // Popup menus, the notification area and the browser cache. TrackPopupMenuImpl answers the
  // id of an item of `menu` or 0.
  virtual int TrackPopupMenuImpl(const PopupMenu& menu, Point screen, Window& owner) = 0;
  virtual bool HasNotificationAreaImpl() const = 0;
  virtual std::unique_ptr<TrayIconPeer> CreateTrayIconPeerImpl(Window& owner, const TrayIconSettings& settings) = 0;
  virtual bool CleanBrowserCacheImpl() = 0;
  virtual bool StartProgramImpl(const std::string& program, const std::vector<std::string>& args) = 0;

 private:
  mutable std::mutex windowsMutex_;
  std::map<uint64_t, Window*> windows_;
  uint64_t nextHandle_ = 0x10000;
  // Windows on the desktop; user-interface thread only.
  Window* capture_ = nullptr;
  DoubleClickTracker presses_;
  Window* focus_ = nullptr;
  std::vector<Window*> zOrder_;
  // Children brought to the top, by handle: the later the raise, the higher the key. Others
  // stack by their handles, which grow with creation.
  std::map<uint64_t, uint64_t> raisedChildren_;
  uint64_t nextRaise_ = uint64_t{1} << 62;
  std::set<std::pair<uint64_t, int>> timers_;
};

}  // namespace mc
