// Cleaning the browser cache from the game window, after the player's OK.
#include "game/GameCommands.h"
#include "platform/Platform.h"
#include "skin/Configuration.h"
#include "toolkit/Dialog.h"

namespace mc {

void GameCommands::ConfirmCleanCache() {
  const Configuration& config = context_.config;
  if (window_.GetPlatform().MessageBox(&window_, config.clearFlashMsg, config.clearFlashTitle, kQuestionStyle) ==
      kIdOk) {
    CleanUrlCache();
  }
}

// Every entry of the disk and memory cache that all the program's pages share goes, for every
// site; cookies and the pages' stored data stay. Nothing is shown afterwards either way: a cache
// that could not be cleaned leaves the pages as they were.
void GameCommands::CleanUrlCache() { window_.GetPlatform().CleanBrowserCache(); }

}  // namespace mc
