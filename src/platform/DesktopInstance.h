#pragma once

#include <memory>

#include "platform/Platform.h"

namespace mc {

// The claim of the one copy of the program that runs for the user. Two copies on one data
// folder would both write the pages' stored data, and each would lose what the other wrote, so
// a second copy does not run: it asks the first to show its window, tells the player, and ends.
// The claim lasts until the process ends; destroying the object stops answering later copies.
class DesktopInstance {
 public:
  virtual ~DesktopInstance() = default;
};

// Claims the running copy for this program, before the browser engine opens the stored data.
// When another copy runs, that copy is asked to show its window, the player is shown
// `refusalGbk` in a message box, and the answer is null: this copy ends. A copy that is ending
// (a restart) is waited for a few seconds. Where no claim can be made (the data folder cannot
// be written), the program runs without one. The build links exactly one backend that defines
// it.
std::unique_ptr<DesktopInstance> ClaimDesktopInstance(Platform& platform, const std::string& refusalGbk);

}  // namespace mc
