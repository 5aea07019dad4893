// Win32 backend, browser: the engine's document mode for this program, set per user before the
// first control is made.
#include <windows.h>

#include <string>

#include "backends/win32/browser/Win32BrowserPeer.h"
#include "platform/Platform.h"
#include "system/win32/WideText.h"

namespace mc {
namespace {

constexpr wchar_t kEmulationKey[] =
    L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION";
// The engine's newest mode, with the standards mode of each page's own declaration.
constexpr DWORD kNewestStandardsMode = 11001;

// The value names the program by its file name alone, as the engine looks it up.
std::wstring ProgramFileName() {
  const std::wstring path = win32::Wide(Platform::RunningProgramPath());
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

}  // namespace

void StartWin32BrowserEngine() {
  const std::wstring program = ProgramFileName();
  if (program.empty()) return;
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kEmulationKey, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return;
  }
  DWORD mode = 0;
  DWORD type = 0;
  DWORD size = sizeof mode;
  const bool current =
      RegQueryValueExW(key, program.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&mode), &size) == ERROR_SUCCESS &&
      type == REG_DWORD && size == sizeof mode && mode == kNewestStandardsMode;
  if (!current) {
    RegSetValueExW(key, program.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&kNewestStandardsMode),
                   sizeof kNewestStandardsMode);
  }
  RegCloseKey(key);
}

}  // namespace mc
