// Cleaning the browser cache from the game window, after the player's OK.
#include "game/GameDialog.h"
#include "platform/Platform.h"
#include "skin/Configuration.h"

namespace mc {

void CGameDialog::ConfirmCleanCache() {
  const Configuration& config = context_.config;
  if (GetPlatform().MessageBox(this, config.clearFlashMsg, config.clearFlashTitle, kQuestionStyle) == kIdOk) {
    CleanUrlCache();
  }
}

// Every entry of the disk and memory cache that all the program's pages share goes, for every
// site; cookies and the pages' stored data stay. Nothing is shown afterwards either way: a cache
// that could not be cleaned leaves the pages as they were.
void CGameDialog::CleanUrlCache() { GetPlatform().CleanBrowserCache(); }

}  // namespace mc
