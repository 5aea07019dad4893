// Win32 backend: start-up, message boxes, paths, network start-up, window peers, the message
// loop and modal loops, posted messages, process start and exit.
#include "backends/win32/Win32Platform.h"

#include "backends/win32/Win32Api.h"

#include <commctrl.h>
#include <ole2.h>
#include <shlobj.h>

#include <cstdio>

#include "backends/win32/Win32Text.h"
#include "backends/win32/Win32TrayIcon.h"
#include "backends/win32/Win32WindowPeer.h"
#include "backends/win32/browser/Win32BrowserPeer.h"
#include "system/Network.h"
#include "system/Process.h"
#include "system/win32/WideText.h"
#include "toolkit/Dialog.h"

namespace mc {
namespace {

constexpr wchar_t kMessageWindowClass[] = L"microclient.messages";
// The message window's own messages: a message the program posted, and a notification-area
// icon's mouse event (wParam: the icon's number, lParam: the mouse message).
constexpr UINT kPostedMessage = WM_APP + 1;
constexpr UINT kTrayMessage = WM_APP + 2;

struct Posted {
  uint64_t target;
  unsigned message;
  uint64_t wParam;
  uint64_t lParam;
};

}  // namespace

std::unique_ptr<Win32Platform> Win32Platform::Create() {
  // The web control and the shell's dialogs want a single-threaded apartment on this thread. A
  // thread that has another apartment already still gets its windows; only the web control
  // would be missing.
  const bool oleStarted = SUCCEEDED(OleInitialize(nullptr));
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  RegisterWindowClass(kMessageWindowClass, MessageWindowProc);
  std::unique_ptr<Win32Platform> platform(new Win32Platform());
  platform->oleStarted_ = oleStarted;
  // A hidden top-level window rather than a message-only one: the shell's broadcast that the
  // taskbar restarted reaches top-level windows only.
  platform->messageWindow_ = CreateWindowExW(WS_EX_TOOLWINDOW, kMessageWindowClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                             nullptr, GetModuleHandleW(nullptr), nullptr);
  if (platform->messageWindow_ == nullptr) return nullptr;
  SetWindowLongPtrW(platform->messageWindow_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(platform.get()));
  platform->taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
  return platform;
}

Win32Platform::~Win32Platform() {
  if (messageWindow_ != nullptr) {
    SetWindowLongPtrW(messageWindow_, GWLP_USERDATA, 0);
    DestroyWindow(messageWindow_);
  }
  if (oleStarted_) OleUninitialize();
}

LRESULT CALLBACK Win32Platform::MessageWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* platform = reinterpret_cast<Win32Platform*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (message == kPostedMessage) {
    const std::unique_ptr<Posted> posted(reinterpret_cast<Posted*>(lParam));
    if (platform != nullptr) {
      platform->DeliverPostedMessage(posted->target, posted->message, posted->wParam, posted->lParam);
    }
    return 0;
  }
  if (platform == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (message == kTrayMessage) {
    const auto it = platform->trayIcons_.find(static_cast<UINT>(wParam));
    if (it != platform->trayIcons_.end()) it->second->OnMouse(LOWORD(lParam));
    return 0;
  }
  if (message == platform->taskbarCreated_ && message != 0) {
    for (const auto& [number, icon] : platform->trayIcons_) icon->Add();
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

void Win32Platform::AttachTrayIcon(UINT number, Win32TrayIconPeer* icon) { trayIcons_[number] = icon; }

void Win32Platform::DetachTrayIcon(UINT number) { trayIcons_.erase(number); }

UINT Win32Platform::TrayCallbackMessage() { return kTrayMessage; }

int Win32Platform::MessageBoxImpl(Window* owner, const std::string& textGbk, const std::string& captionGbk,
                                  unsigned flags) {
  HWND ownerHwnd = owner != nullptr ? Win32WindowPeer::HwndOf(*owner->GetTopLevel()) : nullptr;
  // Without an owner the box holds up every window of the program, as a modal dialog would.
  UINT style = flags | MB_SETFOREGROUND;
  if (ownerHwnd == nullptr && (flags & (kMbSystemModal | kMbTaskModal)) == 0) style |= MB_TASKMODAL;
  return MessageBoxW(ownerHwnd, WideFromGbk(textGbk).c_str(), WideFromGbk(captionGbk).c_str(), style);
}

std::string Win32Platform::ExecutablePathImpl() const { return RunningProgramPath(); }

std::string Win32Platform::CurrentDirectoryImpl() const {
  const DWORD length = GetCurrentDirectoryW(0, nullptr);
  if (length == 0) return {};
  std::wstring path(length, L'\0');
  const DWORD written = GetCurrentDirectoryW(length, path.data());
  path.resize(written);
  return win32::Narrow(path);
}

std::string Win32Platform::DesktopDirectoryImpl() const {
  PWSTR path = nullptr;
  std::string desktop;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Desktop, 0, nullptr, &path))) desktop = win32::Narrow(path);
  CoTaskMemFree(path);
  return desktop;
}

bool Win32Platform::StartNetworkImpl() { return StartNetworkStack(); }

std::unique_ptr<WindowPeer> Win32Platform::CreatePeerImpl(Window& window, const WindowParams& params, Window* parent) {
  return Win32WindowPeer::Make(*this, window, params, parent);
}

bool Win32Platform::PreTranslate(const MSG& msg) {
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
  Window* holder = Win32WindowPeer::WindowContaining(msg.hwnd);
  if (holder == nullptr) return false;
  // A key the top-level window itself got is for the window with the focus inside it.
  Window* target = holder;
  if (Window* focus = GetFocus();
      holder->GetKind() != WindowKind::kChild && focus != nullptr && focus->GetTopLevel() == holder) {
    target = focus;
  }
  Message key;
  key.kind = msg.message == WM_SYSKEYDOWN ? MessageKind::kSysKeyDown : MessageKind::kKeyDown;
  key.key = static_cast<unsigned>(msg.wParam);
  key.flags = (GetKeyState(VK_SHIFT) < 0 ? kMkShift : 0u) | (GetKeyState(VK_CONTROL) < 0 ? kMkControl : 0u);
  key.targetId = target->GetDlgCtrlID();
  key.window = target;
  return target->DispatchInput(Key(), key);
}

void Win32Platform::PumpUntil(const bool& done) {
  MSG msg;
  while (!done) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      // The end of the thread's loop: the loops outside this one end too.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    if (got < 0) return;
    // The program's windows see a key first (their shortcuts), then the page holding the focus
    // (Tab between its fields, Enter, the editing keys), then the window that got it.
    if (PreTranslate(msg) || TranslateWin32BrowserKey(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void Win32Platform::RunModalLoopImpl(Dialog& dialog) {
  bool ended = false;
  modalLoops_[&dialog] = &ended;
  PumpUntil(ended);
  modalLoops_.erase(&dialog);
}

void Win32Platform::EndModalLoopImpl(Dialog& dialog) {
  const auto it = modalLoops_.find(&dialog);
  if (it == modalLoops_.end()) return;
  *it->second = true;
  PostMessageW(messageWindow_, WM_NULL, 0, 0);  // wakes the loop to see it
}

uint32_t Win32Platform::TickCountImpl() const { return MonotonicTickCount(); }

// Safe from any thread: the message window belongs to the user-interface thread, which takes
// the message from its queue.
bool Win32Platform::PostMessageImpl(uint64_t targetHandle, unsigned message, uint64_t wParam, uint64_t lParam) {
  if (!IsWindowHandle(targetHandle)) return false;
  auto posted = std::make_unique<Posted>(Posted{targetHandle, message, wParam, lParam});
  if (!PostMessageW(messageWindow_, kPostedMessage, 0, reinterpret_cast<LPARAM>(posted.get()))) return false;
  posted.release();  // the message window owns it now
  return true;
}

bool Win32Platform::StartHiddenIdleImpl(const std::string& program, const std::vector<std::string>& args) {
  return SpawnDetachedIdle(program, args);
}

bool Win32Platform::StartProgramImpl(const std::string& program, const std::vector<std::string>& args) {
  return SpawnDetached(program, args);
}

void Win32Platform::ExitProcessImpl(int code) {
  std::fflush(nullptr);
  ::ExitProcess(static_cast<UINT>(code));
}

}  // namespace mc
