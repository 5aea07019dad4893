#pragma once

#include <optional>
#include <string>

#include "platform/Bitmap.h"
#include "skin/Configuration.h"
#include "state/AccountState.h"
#include "state/ChatState.h"
#include "update/UpdateWorker.h"

namespace mc {

class CGameDialog;
class CLauncherTranslucentDlg;
class Platform;

// Which window the start routine opens first, and with what address.
enum class FirstWindow { kNone, kLauncher, kGame };

struct StartDecision {
  FirstWindow window = FirstWindow::kNone;
  std::string gameUrl;  // for kGame: the address the game window opens, cut to its field
  // For kNone: the process's exit code. A start that failed ends with 1; one that the
  // configuration or the user ended by design ends with 0.
  int exitCode = 0;
};

// The one application object: runs the start sequence and owns the state the windows share,
// which it hands to each window as the narrow reference that window needs. Texts are GBK.
class LauncherApp {
 public:
  explicit LauncherApp(Platform& platform);
  ~LauncherApp();
  LauncherApp(const LauncherApp&) = delete;
  LauncherApp& operator=(const LauncherApp&) = delete;

  // Runs the whole program; returns the process's exit code.
  int InitInstance();
  int ExitInstance(int exitCode);

  // The start sequence up to the choice of the first window.
  StartDecision RunStartRoutine();
  // Shows the launcher with the launcher background until it closes; the game window is next
  // when it left a game URL, which comes back cut to the game window's field.
  StartDecision RunLauncher();
  // Opens the game window on `urlGbk`, the program's last step; returns the exit code.
  int RunGameWindow(const std::string& urlGbk);

  Platform& GetPlatform() const { return platform_; }
  const Configuration& Config() const { return config_; }
  UpdateWorker& Updates() { return updateWorker_; }
  // "config/main1.png" decoded, until the launcher takes it.
  const std::optional<Bitmap>& LauncherBackground() const { return launcherBackground_; }
  // The launcher while it runs; null otherwise.
  CLauncherTranslucentDlg* LauncherWindow() const { return launcherWindow_; }
  // The address the launcher handed over, as the page gave it.
  const std::string& GameUrl() const { return gameUrl_; }
  // The game window while it runs; null otherwise.
  CGameDialog* GameWindow() const { return gameWindow_; }

 private:
  // Starts the browser engine and decodes the launcher's background at the same time; empty
  // when the picture is missing or undecodable (the caller shows the message).
  std::optional<Bitmap> DecodeBackgroundWhileTheEngineStarts();

  Platform& platform_;
  Configuration config_;
  std::optional<Bitmap> launcherBackground_;  // until it is handed to the launcher
  CLauncherTranslucentDlg* launcherWindow_ = nullptr;
  CGameDialog* gameWindow_ = nullptr;
  std::string gameUrl_;
  AccountState account_;
  ChatState chat_;
  // The update check the launcher starts; it goes on after the launcher has closed, and from
  // then on an update it finds waits for the program's end.
  UpdateWorker updateWorker_;
};

}  // namespace mc
