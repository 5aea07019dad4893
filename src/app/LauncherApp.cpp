#include "app/LauncherApp.h"

#include <future>
#include <system_error>

#include "app/DesktopShortcut.h"
#include "game/GameContext.h"
#include "game/GameDialog.h"
#include "launcher/LauncherContext.h"
#include "launcher/LauncherTranslucentDlg.h"
#include "platform/Platform.h"
#include "platform/Timeline.h"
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
  DeleteUpdateLeftovers(platform_);

  if (!OpenSkinPackage(config_, platform_)) return Failed();
  if (!ReadConfiguration(config_, platform_)) return Failed();
  // A configuration without launcher links ends the start silently, by design.
  if (!ParseConfiguration(config_)) return {};
  TimelineMark("skin opened");
  launcherBackground_ = DecodeBackgroundWhileTheEngineStarts();
  if (!launcherBackground_) {
    ShowLauncherBackgroundFailed(platform_);
    return Failed();
  }
  TimelineMark("launcher background decoded");

  const std::string desktop = platform_.DesktopDirectory();
  if (desktop != platform_.CurrentDirectory()) {
    if (EnsureDesktopShortcut(platform_, desktop, config_.shortcutName) == ShortcutResult::kStop) return Failed();
  }

  if (config_.firstUrl.size() > 2) return {FirstWindow::kGame, config_.firstUrl};
  return {FirstWindow::kLauncher, {}};
}

// Web views are hosted from here on. Starting their engine is the longest step of the start (its
// web process starts with it, and runs its own start-up in parallel with the rest of ours), and
// decoding the launcher's background the longest of our own: the picture decodes on a thread of
// its own meanwhile. Nothing else reads the skin package until it is done.
std::optional<Bitmap> LauncherApp::DecodeBackgroundWhileTheEngineStarts() {
  std::future<std::optional<Bitmap>> decoded;
  try {
    decoded = std::async(std::launch::async, [this] { return DecodeLauncherBackground(config_); });
  } catch (const std::system_error&) {
    // No thread to be had: decoded in turn below.
  }
  platform_.StartBrowserEngine();
  TimelineMark("browser engine started");
  return decoded.valid() ? decoded.get() : DecodeLauncherBackground(config_);
}

StartDecision LauncherApp::RunLauncher() {
  if (!launcherBackground_) return {};
  {
    const LauncherContext context{config_, updateWorker_};
    CLauncherTranslucentDlg launcher(platform_, context, std::move(*launcherBackground_));
    launcherBackground_.reset();  // the launcher owns it now
    launcherWindow_ = &launcher;
    launcher.DoModal();
    // Past the launcher the player may be in a game, which an update must not end: one that is
    // found from now on is put in place when the program ends.
    updateWorker_.InstallAtProgramEnd();
    launcherWindow_ = nullptr;
    gameUrl_ = launcher.GameUrl();
  }
  if (gameUrl_.empty()) return {};
  // The address goes on whole: a login token at its end must reach the game page.
  return {FirstWindow::kGame, gameUrl_};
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
