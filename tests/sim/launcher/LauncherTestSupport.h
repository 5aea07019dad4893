#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "app/LauncherApp.h"
#include "backends/sim/SimBrowserPeer.h"
#include "backends/sim/SimPlatform.h"
#include "launcher/LauncherStandardDlg.h"
#include "launcher/LauncherTranslucentDlg.h"
#include "unit/support/SkinFixture.h"
#include "unit/support/TempDir.h"

namespace mc::test {

// PNG bytes of a picture of one opaque colour (0xRRGGBB).
std::string SolidPng(int width, int height, uint32_t rgb);

// `entries` with `name` holding `bytes`, replacing an entry of that name.
Entries With(Entries entries, const std::string& name, const std::string& bytes);

// A cg.txt (GBK) from UTF-8 [global] lines and link sections keyed by their number.
std::string LauncherCg(const std::string& global, const std::map<int, std::string>& links);

// The launcher's skin as most tests use it: a 320 x 200 background, a login page (link 5), an
// address button (link 1), the minimise (link 6) and close (link 7) buttons with pictures of
// their own, and no update server (the check ends at once without a request).
inline constexpr Colour kLoginCentre{14, 28, 38};
inline constexpr const char* kLoginUrl = "http://127.0.0.1:1/login";
std::string DefaultCg(const std::string& extraGlobal = "");
Entries LauncherEntries(const std::string& cgTxt);

// A client installed with `entries` appended, in a temporary folder of a sim desktop whose
// desktop folder is the current folder (so no shortcut is looked for).
class Machine {
 public:
  explicit Machine(const Entries& entries);

  // Runs the start routine, which must choose the launcher; RunLauncher then shows it.
  bool StartUpToTheLauncher();

  // The launcher while it runs (inside scripted actions).
  CLauncherTranslucentDlg& Launcher() const;
  CLauncherStandardDlg& Companion() const;
  SimBrowserPeer& PageOf(size_t browser) const;
  // Clicks the middle of a window.
  void ClickOn(const Window& window);
  // Presses the close button and answers the question with OK.
  void CloseWithOk();

  TempDir dir;
  SimPlatform platform;
  std::unique_ptr<LauncherApp> app;
};

}  // namespace mc::test
