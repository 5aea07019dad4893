// The engine's settings for this user: the emulation mode for the program, and the cache.
#include <gtest/gtest.h>
#include <windows.h>
#include <wininet.h>

#include <string>

#include "BrowserFixture.h"
#include "backends/win32/browser/Win32BrowserPeer.h"

namespace mc::test {
namespace {

// Values under this key are named by a program's file name, so the helpers below touch only the
// entry of the running test program. That entry lives in the user's registry and outlasts a test,
// which is why the tests of it begin by deleting it.
constexpr wchar_t kEmulationKey[] =
    L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION";

// Keeps what follows the last backslash: `C:\t\probe.exe` gives `probe.exe`. Without a backslash,
// npos + 1 wraps to 0 and the whole name stays.
std::wstring ThisProgramsFileName() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  const std::wstring full(path, length);
  return full.substr(full.find_last_of(L'\\') + 1);
}

// Equality covers the type as well as the data, so the same four bytes stored under another type
// do not match.
struct RegistryValue {
  DWORD type = REG_NONE;
  DWORD data = 0;
  bool operator==(const RegistryValue&) const = default;
};

// The program's emulation value, or none.
std::optional<RegistryValue> EmulationValue() {
  RegistryValue value;
  DWORD size = sizeof value.data;
  // RRF_RT_ANY lets a value of the wrong type come back with its type instead of failing. Data
  // longer than a DWORD does fail, and so reads as none.
  if (RegGetValueW(HKEY_CURRENT_USER, kEmulationKey, ThisProgramsFileName().c_str(), RRF_RT_ANY, &value.type,
                   &value.data, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return value;
}

void SetEmulationValue(DWORD type, DWORD data) {
  RegSetKeyValueW(HKEY_CURRENT_USER, kEmulationKey, ThisProgramsFileName().c_str(), type, &data, sizeof data);
}

void DeleteEmulationValue() { RegDeleteKeyValueW(HKEY_CURRENT_USER, kEmulationKey, ThisProgramsFileName().c_str()); }

const RegistryValue kNewestStandards{REG_DWORD, 11001};

TEST(BrowserEmulationTest, TheNewestStandardsModeIsSetForThisProgramAndStaysSo) {
  DeleteEmulationValue();
  StartWin32BrowserEngine();
  EXPECT_EQ(EmulationValue(), kNewestStandards);
  StartWin32BrowserEngine();
  EXPECT_EQ(EmulationValue(), kNewestStandards);
  // An older mode, or a value of the wrong type, is put right.
  SetEmulationValue(REG_DWORD, 7000);
  StartWin32BrowserEngine();
  EXPECT_EQ(EmulationValue(), kNewestStandards);
  // The data is already 11001 here; only the type differs, so a check of the number alone would
  // not pass.
  SetEmulationValue(REG_BINARY, 11001);
  StartWin32BrowserEngine();
  EXPECT_EQ(EmulationValue(), kNewestStandards);
}

TEST(BrowserEmulationTest, TheFirstControlFindsTheModeSet) {
  EngineOnSimPlatform platform;
  if (!platform.HasDesktop()) GTEST_SKIP() << "no desktop to make windows on (DISPLAY)";
  // Deleted after the platform is built, so the value expected below has to come from making the
  // window or the control.
  DeleteEmulationValue();
  EventWindow window(platform);
  BrowserControl control(platform);
  ASSERT_TRUE(control.CreateControl(Rect{0, 0, 100, 100}, &window, 1, true));
  EXPECT_EQ(EmulationValue(), kNewestStandards);
}

// A page kept in the cache, as the engine keeps what it loads.
void CachePage(const wchar_t* url) {
  // The cache names the file first, the page is written and closed, and only the commit makes it
  // an entry. A failed ASSERT leaves just this helper, not the calling test.
  wchar_t file[MAX_PATH];
  ASSERT_TRUE(CreateUrlCacheEntryW(url, 0, L"html", file, 0));
  const HANDLE handle = CreateFileW(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(handle, "<p>cached</p>", 13, &written, nullptr);
  CloseHandle(handle);
  FILETIME never{};
  wchar_t headers[] = L"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n";
  ASSERT_TRUE(CommitUrlCacheEntryW(url, file, never, never, NORMAL_CACHE_ENTRY, headers,
                                   static_cast<DWORD>(wcslen(headers)), L"html", nullptr));
}

bool IsCached(const wchar_t* url) {
  DWORD size = 0;
  // With no buffer given, an existing entry is reported as ERROR_INSUFFICIENT_BUFFER, which
  // therefore counts as cached.
  return GetUrlCacheEntryInfoW(url, nullptr, &size) || GetLastError() == ERROR_INSUFFICIENT_BUFFER;
}

TEST(BrowserCacheTest, CleaningEmptiesTheCacheAndKeepsCookies) {
  const wchar_t* pages[] = {L"http://game.example/index.html", L"http://game.example/art/picture.png"};
  for (const wchar_t* page : pages) CachePage(page);
  // The expiry date makes this a persistent cookie rather than one held only for the session.
  ASSERT_TRUE(InternetSetCookieW(L"http://game.example/", L"session", L"kept; expires=Sat, 01-Jan-2050 00:00:00 GMT"));
  for (const wchar_t* page : pages) ASSERT_TRUE(IsCached(page));

  EXPECT_TRUE(CleanWin32BrowserCache());
  for (const wchar_t* page : pages) EXPECT_FALSE(IsCached(page));
  wchar_t cookie[256];
  DWORD size = std::size(cookie);
  ASSERT_TRUE(InternetGetCookieW(L"http://game.example/", L"session", cookie, &size));
  EXPECT_EQ(std::wstring(cookie), L"session=kept");
  // Nothing left to clean is clean too.
  EXPECT_TRUE(CleanWin32BrowserCache());
}

}  // namespace
}  // namespace mc::test
