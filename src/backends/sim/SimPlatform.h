#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "backends/sim/SimDesktop.h"
#include "backends/sim/SimMenus.h"
#include "backends/sim/SimTray.h"
#include "platform/Platform.h"

namespace mc {

class SimWindowPeer;
class SimBrowserPeer;
class SimComboBoxPeer;

// A headless, deterministic platform for tests. Files, mapping and code pages are real (tests
// use temporary folders); everything the desktop would do is recorded so that a test can
// inspect it, and every answer a user would give comes from the test.
class SimPlatform : public Platform {
 public:
  struct ShownMessageBox {
    Window* owner = nullptr;
    std::string text;     // GBK, as the program passed it
    std::string caption;  // GBK
    unsigned flags = 0;
    int answer = 0;
  };

  SimPlatform();
  ~SimPlatform() override;

  // Paths the program will see.
  void SetExecutablePath(std::string path) { executablePath_ = std::move(path); }
  void SetCurrentDirectory(std::string path) { currentDirectory_ = std::move(path); }
  void SetDesktopDirectory(std::string path) { desktopDirectory_ = std::move(path); }

  // Message boxes shown so far, and answers for boxes still to come. A box with only an OK
  // button is answered OK when no answer is queued; any other box needs a queued answer.
  const std::vector<ShownMessageBox>& MessageBoxes() const { return messageBoxes_; }
  void QueueMessageBoxAnswer(int answer) { answers_.push_back(answer); }

  // Actions run one by one while a modal loop waits for the user, as the user's input.
  void Script(std::function<void()> action) { script_.push_back(std::move(action)); }

  // Things a real desktop would have waited for forever: a modal loop with nothing left to
  // do, a question box with no answer. Each is recorded here and the wait is ended.
  const std::vector<std::string>& Failures() const { return failures_; }

  void SetNetworkFails(bool fails) { networkFails_ = fails; }
  const std::vector<int>& ExitCalls() const { return exitCalls_; }

  // The fake clock behind TickCount.
  void SetTickCount(uint32_t ms) { tick_ = ms; }
  // The desktop's double-click time and distance (the window system's defaults unless set).
  void SetDoubleClickRule(const DoubleClickRule& rule) { doubleClickRule_ = rule; }

  struct PostedMessage {
    uint64_t target = 0;
    unsigned message = 0;
    uint64_t wParam = 0;
    uint64_t lParam = 0;
  };
  // Messages posted so far (from any thread), in order; DeliverPosted hands the waiting ones to
  // their windows on the calling thread. WaitForPosted waits up to `timeoutMs` until at least
  // `count` have been posted, for messages from worker threads.
  std::vector<PostedMessage> Posted() const;
  void DeliverPosted();
  bool WaitForPosted(size_t count, int timeoutMs) const;

  struct StartedProcess {
    std::string program;
    std::vector<std::string> args;
    bool hiddenIdle = true;  // StartHiddenIdle; false for StartProgram
  };
  const std::vector<StartedProcess>& StartedProcesses() const { return started_; }

  // Windows that exist now, in creation order.
  std::vector<Window*> LiveWindows() const;
  void ForgetPeer(SimWindowPeer* peer);

  // --- Windows on the desktop (SimPlatformDesktop.cpp) ---
  // The simulated desktop: its look, what the program asked of it, and the user's input.
  SimDesktop& Desktop() { return *desktop_; }
  const SimDesktop& Desktop() const { return *desktop_; }
  // The peer of a live window.
  SimWindowPeer* PeerOf(const Window& window) const;
  // --- end of windows on the desktop ---

  // --- Browser controls (SimBrowserPeer.cpp) ---
  // The web view of a live browser control, through which a test plays the page.
  SimBrowserPeer* BrowserPeerOf(const BrowserControl& control) const;
  void ForgetBrowserPeer(SimBrowserPeer* peer);
  // Makes every later browser control fail to get its web view.
  void SetBrowserCreationFails(bool fails) { browserCreationFails_ = fails; }
  int BrowserEngineStarts() const { return browserEngineStarts_; }
  // --- end of browser controls ---

  // The drop-down list of a live combo box, through which a test plays the user.
  SimComboBoxPeer* ComboBoxPeerOf(const ComboBox& control) const;
  void ForgetComboBoxPeer(SimComboBoxPeer* peer);

  // --- Popup menus, the notification area and the browser cache ---
  // Menus the program showed and the user's choices in them; failures go to Failures().
  SimMenus& Menus() { return menus_; }
  // The notification area and the icons in it.
  SimTray& Tray() { return tray_; }
  // How often the program cleaned the browser cache.
  int BrowserCacheCleans() const { return browserCacheCleans_; }
  // --- end of popup menus, the notification area and the browser cache ---

 protected:
  int MessageBoxImpl(Window* owner, const std::string& textGbk, const std::string& captionGbk, unsigned flags) override;
  std::string ExecutablePathImpl() const override { return executablePath_; }
  std::string CurrentDirectoryImpl() const override { return currentDirectory_; }
  std::string DesktopDirectoryImpl() const override { return desktopDirectory_; }
  bool StartNetworkImpl() override;
  std::unique_ptr<WindowPeer> CreatePeerImpl(Window& window, const WindowParams& params, Window* parent) override;
  void RunModalLoopImpl(Dialog& dialog) override;
  void EndModalLoopImpl(Dialog& dialog) override;
  void ExitProcessImpl(int code) override { exitCalls_.push_back(code); }
  uint32_t TickCountImpl() const override { return tick_; }
  bool PostMessageImpl(uint64_t targetHandle, unsigned message, uint64_t wParam, uint64_t lParam) override;
  bool StartHiddenIdleImpl(const std::string& program, const std::vector<std::string>& args) override {
    started_.push_back({program, args});
    return true;
  }
  void StartBrowserEngineImpl() override;
  std::unique_ptr<BrowserPeer> CreateBrowserPeerImpl(BrowserControl& control) override;
  std::unique_ptr<ComboBoxPeer> CreateComboBoxPeerImpl(ComboBox& control) override;
  bool StartProgramImpl(const std::string& program, const std::vector<std::string>& args) override {
    started_.push_back({program, args, false});
    return true;
  }
  // Windows on the desktop.
  Rect WorkAreaImpl() const override;
  Size ScreenSizeImpl() const override;
  Rect FrameInsetsImpl(uint32_t style) const override;
  Colour SysColourImpl(SysColour which) const override;
  DoubleClickRule DoubleClickRuleImpl() const override { return doubleClickRule_; }
  Font MenuFontImpl() const override;
  FontMetrics FontMetricsImpl(const Font& font) const override;
  std::unique_ptr<Canvas> CreateBitmapCanvasImpl(Bitmap& target) override;
  std::unique_ptr<ToolTipPeer> CreateToolTipPeerImpl(Window& parent) override;
  bool ShellOpenImpl(const std::string& addressGbk) override;
  std::optional<Point> CursorPosImpl() const override;
  bool SetTimerImpl(Window& window, int id, unsigned ms) override;
  void KillTimerImpl(Window& window, int id) override;
  // Popup menus, the notification area and the browser cache.
  int TrackPopupMenuImpl(const PopupMenu& menu, Point screen, Window& owner) override {
    return menus_.Track(menu, screen, owner, failures_);
  }
  bool HasNotificationAreaImpl() const override { return tray_.AreaRunning(); }
  std::unique_ptr<TrayIconPeer> CreateTrayIconPeerImpl(Window& owner, const TrayIconSettings& settings) override {
    return tray_.NewIcon(owner, settings);
  }
  bool CleanBrowserCacheImpl() override {
    ++browserCacheCleans_;
    return true;
  }

 private:
  std::string executablePath_;
  std::string currentDirectory_;
  std::string desktopDirectory_;
  std::vector<ShownMessageBox> messageBoxes_;
  std::deque<int> answers_;
  std::deque<std::function<void()>> script_;
  std::vector<std::string> failures_;
  std::vector<int> exitCalls_;
  std::vector<SimWindowPeer*> peers_;
  bool networkFails_ = false;
  uint32_t tick_ = 0;
  DoubleClickRule doubleClickRule_;
  mutable std::mutex postedMutex_;
  mutable std::condition_variable postedChanged_;
  std::vector<PostedMessage> posted_;
  size_t delivered_ = 0;
  std::vector<StartedProcess> started_;
  // Windows on the desktop.
  std::unique_ptr<SimDesktop> desktop_ = std::make_unique<SimDesktop>(*this);
  // Browser controls.
  std::vector<SimBrowserPeer*> browserPeers_;
  bool browserCreationFails_ = false;
  int browserEngineStarts_ = 0;
  std::vector<SimComboBoxPeer*> comboPeers_;
  // Popup menus, the notification area and the browser cache.
  SimMenus menus_;
  SimTray tray_{*this};
  int browserCacheCleans_ = 0;
};

}  // namespace mc
