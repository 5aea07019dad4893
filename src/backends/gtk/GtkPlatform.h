/*
 * Declares the GTK 3 implementation of the platform interface, whose overrides are spread over
 * several source files of the backend. Create() sets the rendering choice, the GDK backend and the
 * allocator threshold before it starts GTK, since these are read at start-up, and only then makes
 * the object. Modal dialogs run in nested GLib main loops, one for each dialog, and posted
 * messages are delivered from the main loop's idle callbacks.
 */
#pragma once

#include <memory>

#include "platform/Platform.h"

namespace mc {

class GtkBrowserEngine;

// The real desktop: GTK 3. Create() fails when no display can be opened.
class GtkPlatform : public Platform {
 public:
  static std::unique_ptr<GtkPlatform> Create();
  // Defined in the source file, where GtkBrowserEngine is a complete type, as the unique_ptr
  // member needs to delete it.
  ~GtkPlatform() override;

 protected:
  GtkPlatform() = default;
  // Blocks until answered and returns the button's id. Closing a Yes/No box without a choice
  // returns kIdNo; a box with OK alone returns kIdOk.
  int MessageBoxImpl(Window* owner, const std::string& textGbk, const std::string& captionGbk, unsigned flags) override;
  std::string ExecutablePathImpl() const override;
  std::string CurrentDirectoryImpl() const override;
  std::string DesktopDirectoryImpl() const override;
  bool StartNetworkImpl() override;
  std::unique_ptr<WindowPeer> CreatePeerImpl(Window& window, const WindowParams& params, Window* parent) override;
  void RunModalLoopImpl(Dialog& dialog) override;
  // Quits the loop that RunModalLoopImpl runs for this dialog; without one it does nothing.
  void EndModalLoopImpl(Dialog& dialog) override;
  // Flushes the C streams and ends at once: no destructors or exit handlers run.
  void ExitProcessImpl(int code) override;
  uint32_t TickCountImpl() const override;
  // Returns before delivery; false means the handle named no window.
  bool PostMessageImpl(uint64_t targetHandle, unsigned message, uint64_t wParam, uint64_t lParam) override;
  bool StartHiddenIdleImpl(const std::string& program, const std::vector<std::string>& args) override;
  // Windows on the desktop (GtkPlatformDesktop.cpp).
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
  // Browser controls (GtkBrowserPeer.cpp).
  void StartBrowserEngineImpl() override;
  std::unique_ptr<BrowserPeer> CreateBrowserPeerImpl(BrowserControl& control) override;
  // Combo boxes (GtkComboBoxPeer.cpp).
  std::unique_ptr<ComboBoxPeer> CreateComboBoxPeerImpl(ComboBox& control) override;
  bool StartProgramImpl(const std::string& program, const std::vector<std::string>& args) override;
  // Popup menus (GtkPopupMenu.cpp), notification-area icons (GtkTrayIcon.cpp) and the browser
  // cache (GtkBrowserCache.cpp).
  int TrackPopupMenuImpl(const PopupMenu& menu, Point screen, Window& owner) override;
  bool HasNotificationAreaImpl() const override;
  std::unique_ptr<TrayIconPeer> CreateTrayIconPeerImpl(Window& owner, const TrayIconSettings& settings) override;
  bool CleanBrowserCacheImpl() override;

 private:
  std::unique_ptr<GtkBrowserEngine> browserEngine_;  // made by the first StartBrowserEngine
};

}  // namespace mc
