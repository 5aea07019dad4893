#include "app/LauncherApp.h"

#include <cstdio>

#include "app/DesktopShortcut.h"
#include "launcher/LauncherTranslucentDlg.h"
#include "platform/Codepage.h"
#include "platform/Platform.h"
#include "res/Texts.h"
#include "skin/ConfigReader.h"
#include "skin/ConfigSchema.h"
#include "skin/SkinImages.h"
#include "skin/SkinPackage.h"

namespace mc {

LauncherApp::LauncherApp(Platform& platform) : platform_(platform) {}

LauncherApp::~LauncherApp() = default;

std::string LauncherApp::DisplayName() const {
  std::string name = platform_.ExecutablePath();
  if (const size_t slash = name.find_last_of("/\\"); slash != std::string::npos) name = name.substr(slash + 1);
  if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name = name.substr(0, dot);
  return name;
}

void LauncherApp::DeleteUpdateLeftovers() {
  const std::string dir = platform_.CurrentDirectory();
  for (const std::string& name : {UpdateBackupName(), UpdateScriptName()}) {
    const std::string path = dir + "/" + name;
    if (platform_.FileHasAttributes(path)) platform_.DeleteFile(path);
  }
}

StartDecision LauncherApp::RunStartRoutine() {
  if (!platform_.StartNetwork()) {
    platform_.MessageBox(nullptr, text::Gbk(text::kNetworkStartFailed), DisplayName(), kMbOk | kMbIconError);
    return {};
  }
  // Web views are hosted from here on; their shared web process starts now, in parallel with
  // the rest of the start-up, so the first page appears sooner.
  platform_.StartBrowserEngine();
  DeleteUpdateLeftovers();

  if (!OpenSkinPackage(config, platform_)) return {};
  if (!ReadConfiguration(config, platform_)) return {};
  if (!ParseConfiguration(config)) return {};
  launcherBackground = LoadLauncherBackground(config, platform_);
  if (!launcherBackground) return {};

  const std::string desktop = platform_.DesktopDirectory();
  if (desktop != platform_.CurrentDirectory()) {
    if (EnsureDesktopShortcut(platform_, desktop, config.shortcutName) == ShortcutResult::kStop) return {};
  }

  if (config.firstUrl.size() > 2) return {FirstWindow::kGame, CutToField(config.firstUrl, kGameUrlField)};
  return {FirstWindow::kLauncher, {}};
}

StartDecision LauncherApp::RunLauncher() {
  if (!launcherBackground) return {};
  {
    CLauncherTranslucentDlg launcher(*this, std::move(*launcherBackground));
    launcherBackground.reset();  // the launcher owns it now
    launcherWindow = &launcher;
    launcher.DoModal();
    launcherWindow = nullptr;
  }
  if (gameUrl.empty()) return {};
  return {FirstWindow::kGame, CutToField(gameUrl, kGameUrlField)};
}

// The game window takes over here once it exists; until then the address it would open is
// announced on standard output, and the program ends as it does when that window closes.
void LauncherApp::RunGameWindow(const std::string& urlGbk) {
  const std::string line = "game url: " + GbkToUtf8(urlGbk) + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

int LauncherApp::InitInstance() {
  StartDecision decision = RunStartRoutine();
  if (decision.window == FirstWindow::kLauncher) decision = RunLauncher();
  if (decision.window == FirstWindow::kGame) RunGameWindow(decision.gameUrl);
  return ExitInstance();
}

int LauncherApp::ExitInstance() {
  gameWindow = nullptr;
  return 0;
}

}  // namespace mc
