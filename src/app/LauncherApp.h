#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "skin/Configuration.h"
#include "update/UpdateNames.h"
#include "update/UpdateWorker.h"

namespace mc {

class Platform;
class Window;

struct ServerEntry {
  std::string server_name;
  std::string server_url;
};

// Which window the start routine opens first, and with what address.
enum class FirstWindow { kNone, kLauncher, kGame };

struct StartDecision {
  FirstWindow window = FirstWindow::kNone;
  std::string gameUrl;  // for kGame: the address the game window opens, cut to its field
};

// The one application object: runs the start sequence and holds what the windows share.
// Texts are GBK.
class LauncherApp {
 public:
  // The game window's address field holds this many bytes with its terminating zero.
  static constexpr size_t kGameUrlField = 256;

  explicit LauncherApp(Platform& platform);
  ~LauncherApp();

  // Runs the whole program; returns the process's exit code.
  int InitInstance();
  int ExitInstance();

  // The start sequence up to the choice of the first window.
  StartDecision RunStartRoutine();
  // Shows the launcher with the launcher background until it closes; the game window is next
  // when it left a game URL, which comes back cut to the game window's field.
  StartDecision RunLauncher();
  // Opens the game window on `urlGbk`, the window's last step.
  void RunGameWindow(const std::string& urlGbk);

  // The executable's file name without folder and extension: the caption of boxes that name none.
  std::string DisplayName() const;

  Platform& GetPlatform() const { return platform_; }

  // Shared state, read and written by the windows.
  Configuration config;
  std::optional<Bitmap> launcherBackground;
  Window* chatWindow = nullptr;
  Window* gameWindow = nullptr;
  Window* launcherWindow = nullptr;
  std::string gameUrl;
  std::string platform, skey, gkey;
  std::string agentName;
  std::string user_name;
  std::string gsurl;
  std::string logout_url;
  std::string serverName;
  std::vector<ServerEntry> serverList;
  bool chatVisible = false;
  // The update check the launcher starts; it goes on after the launcher has closed.
  UpdateWorker updateWorker;

 private:
  void DeleteUpdateLeftovers();

  Platform& platform_;
};

}  // namespace mc
