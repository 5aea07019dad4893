#include "app/LauncherApp.h"

#include "app/DesktopShortcut.h"
#include "game/GameContext.h"
#include "game/GameDialog.h"
#include "launcher/LauncherContext.h"
#include "launcher/LauncherTranslucentDlg.h"
#include "platform/Platform.h"
#include "res/Texts.h"
#include "skin/ConfigReader.h"
#include "skin/ConfigSchema.h"
#include "skin/SkinImages.h"
#include "skin/SkinPackage.h"
#include "update/UpdateLeftovers.h"

namespace mc {
namespace {

constexpr int kStartFailed = 1;

StartDecision Failed() { return {FirstWindow::kNone, {}, kStartFailed}; }

}  // namespace

LauncherApp::LauncherApp(Platform& platform) : platform_(platform) {}

LauncherApp::~LauncherApp() = default;

StartDecision LauncherApp::RunStartRoutine() {
  if (!platform_.StartNetwork()) {
    platform_.MessageBox(nullptr, text::Gbk(text::kNetworkStartFailed), platform_.ApplicationName(),
                         kMbOk | kMbIconError);
    return Failed();
  }
  // Web views are hosted from here on; their shared web process starts now, in parallel with
  // the rest of the start-up, so the first page appears sooner.
  platform_.StartBrowserEngine();
  DeleteUpdateLeftovers(platform_);

  if (!OpenSkinPackage(config_, platform_)) return Failed();
  if (!ReadConfiguration(config_, platform_)) return Failed();
  // A configuration without launcher links ends the start silently, by design.
  if (!ParseConfiguration(config_)) return {};
  launcherBackground_ = LoadLauncherBackground(config_, platform_);
  if (!launcherBackground_) return Failed();

  const std::string desktop = platform_.DesktopDirectory();
  if (desktop != platform_.CurrentDirectory()) {
    if (EnsureDesktopShortcut(platform_, desktop, config_.shortcutName) == ShortcutResult::kStop) return Failed();
  }

  if (config_.firstUrl.size() > 2) return {FirstWindow::kGame, CutToField(config_.firstUrl, kGameUrlField)};
  return {FirstWindow::kLauncher, {}};
}

StartDecision LauncherApp::RunLauncher() {
  if (!launcherBackground_) return {};
  {
    const LauncherContext context{config_, updateWorker_};
    CLauncherTranslucentDlg launcher(platform_, context, std::move(*launcherBackground_));
    launcherBackground_.reset();  // the launcher owns it now
    launcherWindow_ = &launcher;
    launcher.DoModal();
    launcherWindow_ = nullptr;
    gameUrl_ = launcher.GameUrl();
  }
  if (gameUrl_.empty()) return {};
  return {FirstWindow::kGame, CutToField(gameUrl_, kGameUrlField)};
}

// The game window is the program's main window until it ends; the program then ends too.
int LauncherApp::RunGameWindow(const std::string& urlGbk) {
  const GameContext context{config_, account_, chat_};
  CGameDialog game(platform_, context);
  game.SetGameUrl(urlGbk);
  gameWindow_ = &game;
  game.DoModal();
  gameWindow_ = nullptr;
  return 0;
}

int LauncherApp::InitInstance() {
  StartDecision decision = RunStartRoutine();
  if (decision.window == FirstWindow::kLauncher) decision = RunLauncher();
  if (decision.window == FirstWindow::kGame) return ExitInstance(RunGameWindow(decision.gameUrl));
  return ExitInstance(decision.exitCode);
}

int LauncherApp::ExitInstance(int exitCode) { return exitCode; }

}  // namespace mc
