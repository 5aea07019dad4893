#pragma once

#include "backends/win32/Win32Api.h"

#include <map>
#include <memory>

#include "platform/Platform.h"

namespace mc {

class Win32TrayIconPeer;

// The real desktop on Windows: USER32 windows painted through GDI DIB sections. One hidden
// message window carries posted messages and notification-area callbacks to the user-interface
// thread. Create() fails when no window can be made (no desktop to reach).
class Win32Platform : public Platform {
 public:
  static std::unique_ptr<Win32Platform> Create();
  ~Win32Platform() override;

  // The platform's hidden message window; notification-area icons report to it.
  HWND MessageWindow() const { return messageWindow_; }
  // Notification-area icons report to the message window under their own numbers.
  void AttachTrayIcon(UINT number, Win32TrayIconPeer* icon);
  void DetachTrayIcon(UINT number);
  // The message the icons' mouse events reach the message window with.
  static UINT TrayCallbackMessage();
  // A key message of the thread's queue, before it is dispatched: the program's windows see it
  // through their message filters. True when one of them claimed it.
  bool PreTranslate(const MSG& msg);
  // Gets and dispatches messages until `done` holds or the thread's queue says quit.
  void PumpUntil(const bool& done);

 protected:
  Win32Platform() = default;
  int MessageBoxImpl(Window* owner, const std::string& textGbk, const std::string& captionGbk, unsigned flags) override;
  std::string ExecutablePathImpl() const override;
  std::string CurrentDirectoryImpl() const override;
  std::string DesktopDirectoryImpl() const override;
  bool StartNetworkImpl() override;
  std::unique_ptr<WindowPeer> CreatePeerImpl(Window& window, const WindowParams& params, Window* parent) override;
  void RunModalLoopImpl(Dialog& dialog) override;
  void EndModalLoopImpl(Dialog& dialog) override;
  void ExitProcessImpl(int code) override;
  uint32_t TickCountImpl() const override;
  bool PostMessageImpl(uint64_t targetHandle, unsigned message, uint64_t wParam, uint64_t lParam) override;
  bool StartHiddenIdleImpl(const std::string& program, const std::vector<std::string>& args) override;
  // Windows on the desktop (Win32PlatformDesktop.cpp).
  Rect WorkAreaImpl() const override;
  Size ScreenSizeImpl() const override;
  Rect FrameInsetsImpl(uint32_t style) const override;
  Colour SysColourImpl(SysColour which) const override;
  DoubleClickRule DoubleClickRuleImpl() const override;
  Font MenuFontImpl() const override;
  FontMetrics FontMetricsImpl(const Font& font) const override;
  std::unique_ptr<Canvas> CreateBitmapCanvasImpl(Bitmap& target) override;
  std::unique_ptr<ToolTipPeer> CreateToolTipPeerImpl(Window& parent) override;
  bool ShellOpenImpl(const std::string& addressGbk) override;
  std::optional<Point> CursorPosImpl() const override;
  bool SetTimerImpl(Window& window, int id, unsigned ms) override;
  void KillTimerImpl(Window& window, int id) override;
  // Browser controls (Win32Browser.cpp): the web control host's.
  void StartBrowserEngineImpl() override;
  std::unique_ptr<BrowserPeer> CreateBrowserPeerImpl(BrowserControl& control) override;
  bool CleanBrowserCacheImpl() override;
  // Combo boxes (Win32ComboBoxPeer.cpp).
  std::unique_ptr<ComboBoxPeer> CreateComboBoxPeerImpl(ComboBox& control) override;
  bool StartProgramImpl(const std::string& program, const std::vector<std::string>& args) override;
  // Popup menus (Win32PopupMenu.cpp) and notification-area icons (Win32TrayIcon.cpp).
  int TrackPopupMenuImpl(const PopupMenu& menu, Point screen, Window& owner) override;
  bool HasNotificationAreaImpl() const override;
  std::unique_ptr<TrayIconPeer> CreateTrayIconPeerImpl(Window& owner, const TrayIconSettings& settings) override;

 private:
  static LRESULT CALLBACK MessageWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  HWND messageWindow_ = nullptr;
  bool oleStarted_ = false;  // this platform started OLE on the thread, and ends it
  UINT taskbarCreated_ = 0;  // the shell's message when its taskbar (re)starts
  std::map<UINT, Win32TrayIconPeer*> trayIcons_;
  // The running modal loops and whether each was asked to end.
  std::map<Dialog*, bool*> modalLoops_;
};

}  // namespace mc
