// Win32 backend: the claim of the running copy (DesktopInstance.h). The first copy owns a named
// mutex for its data folder and keeps a hidden window named after it; a later copy that finds
// the mutex taken asks that window for the first copy's own window, which the first copy brings
// to the front (out of a minimised state too), shows the player why it does not run, and ends.
#include "backends/win32/Win32Api.h"

#include <shlobj.h>

#include <algorithm>
#include <cwctype>
#include <string>

#include "backends/win32/Win32WindowPeer.h"
#include "platform/DesktopInstance.h"
#include "system/win32/WideText.h"
#include "toolkit/Window.h"

namespace mc {
namespace {

constexpr wchar_t kAnswerWindowClass[] = L"microclient.instance";
// A later copy's request, and the running copy's answers: its window was shown, or it has no
// window to show yet (still starting, or hidden in the notification area).
constexpr UINT kShowRequest = WM_APP + 1;
constexpr LRESULT kShownAnswer = 1;
constexpr LRESULT kNoWindowAnswer = 2;
// A copy that is still starting has no window yet: the later copy asks again every kLookMs, up
// to kWindowWaitMs, before it takes the answer that it runs all the same. A copy that answers
// nothing within kAnswerWaitMs was ending (a restart starts the next copy before the last one
// ends): the later copy waits up to kLockWaitMs for its mutex instead.
constexpr DWORD kLookMs = 100;
constexpr DWORD kWindowWaitMs = 2000;
constexpr UINT kAnswerWaitMs = 4000;
constexpr DWORD kLockWaitMs = 10000;

// The program's data folder: the user's local application data, in a folder named after the
// program as it was started (the branded executable's name).
std::wstring DataFolder(const Platform& platform) {
  std::wstring name = win32::Wide(platform.ApplicationName());
  if (name.empty() || name == L"." || name == L".." || name.find_first_of(L"\\/:") != std::wstring::npos) {
    name = L"microclient";
  }
  PWSTR base = nullptr;
  std::wstring folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &base))) folder = base;
  CoTaskMemFree(base);
  return folder + L"\\" + name;
}

// The mutex's and the answering window's name for a data folder. Folder names do not tell case
// apart on Windows, and a backslash would name a namespace of kernel objects.
std::wstring InstanceName(const std::wstring& folder) {
  std::wstring name = L"microclient.instance:";
  for (wchar_t c : folder) name += c == L'\\' ? L'/' : static_cast<wchar_t>(std::towlower(c));
  return name.substr(0, MAX_PATH - 8);
}

// The program's front window without an owner (the launcher's picture, or the game window)
// comes to the front as the player's click on its taskbar button would bring it.
bool ShowFrontWindow(Platform& platform) {
  for (Window* window : platform.ZOrder()) {
    if (window->GetKind() != WindowKind::kTopLevel || window->GetParent() != nullptr || !window->IsWindowVisible()) {
      continue;
    }
    HWND hwnd = Win32WindowPeer::HwndOf(*window);
    if (hwnd == nullptr) continue;
    if (IsIconic(hwnd)) ShowWindow(hwnd, SW_RESTORE);
    SetForegroundWindow(hwnd);
    platform.BringToTop(*window);
    return true;
  }
  return false;
}

LRESULT CALLBACK AnswerWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* platform = reinterpret_cast<Platform*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (message == kShowRequest && platform != nullptr) {
    return ShowFrontWindow(*platform) ? kShownAnswer : kNoWindowAnswer;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

class Win32DesktopInstance final : public DesktopInstance {
 public:
  Win32DesktopInstance(Platform& platform, HANDLE mutex, const std::wstring& name) : mutex_(mutex) {
    RegisterWindowClass(kAnswerWindowClass, AnswerWindowProc);
    window_ = CreateWindowExW(0, kAnswerWindowClass, name.c_str(), 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    if (window_ != nullptr) SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&platform));
  }

  // The mutex stays owned: it is let go of when the process has ended, after the engine has
  // closed the stores. Later copies are not answered from here on: they wait for the mutex.
  ~Win32DesktopInstance() override {
    if (window_ != nullptr) DestroyWindow(window_);
  }

  Win32DesktopInstance(const Win32DesktopInstance&) = delete;
  Win32DesktopInstance& operator=(const Win32DesktopInstance&) = delete;

 private:
  HANDLE mutex_;
  HWND window_ = nullptr;
};

enum class Answer { kShown, kNoWindow, kNone };

// Asks the running copy for its window, again while it has none yet.
Answer AskRunningCopy(const std::wstring& name) {
  for (DWORD looked = 0;; looked += kLookMs) {
    HWND answering = FindWindowExW(HWND_MESSAGE, nullptr, kAnswerWindowClass, name.c_str());
    if (answering == nullptr) return Answer::kNone;
    // The running copy may take the foreground for its window.
    DWORD process = 0;
    GetWindowThreadProcessId(answering, &process);
    AllowSetForegroundWindow(process);
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(answering, kShowRequest, 0, 0, SMTO_ABORTIFHUNG, kAnswerWaitMs, &answer)) {
      return Answer::kNone;
    }
    if (answer == kShownAnswer) return Answer::kShown;
    if (looked >= kWindowWaitMs) return Answer::kNoWindow;
    Sleep(kLookMs);
  }
}

}  // namespace

std::unique_ptr<DesktopInstance> ClaimDesktopInstance(Platform& platform, const std::string& refusalGbk) {
  const std::wstring name = InstanceName(DataFolder(platform));
  HANDLE mutex = CreateMutexW(nullptr, TRUE, name.c_str());
  if (mutex == nullptr) return std::make_unique<DesktopInstance>();  // runs without the check
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    bool taken = false;
    if (AskRunningCopy(name) == Answer::kNone) {
      const DWORD waited = WaitForSingleObject(mutex, kLockWaitMs);
      taken = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    }
    if (!taken) {
      CloseHandle(mutex);
      platform.MessageBox(nullptr, refusalGbk, platform.ApplicationName(), kMbOk | kMbIconInformation);
      return nullptr;
    }
  }
  return std::make_unique<Win32DesktopInstance>(platform, mutex, name);
}

}  // namespace mc
