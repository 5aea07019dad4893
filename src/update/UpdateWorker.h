#pragma once

#include <atomic>
#include <memory>
#include <thread>

#include "update/UpdateChecker.h"

namespace mc {

class Platform;

// The update check's thread and the checker it reads. Whoever outlives the windows holds it:
// the check goes on when the window that started it closes. Destroying it makes a check still
// under way fail its downloads and waits for the thread.
class UpdateWorker {
 public:
  UpdateWorker() = default;
  ~UpdateWorker();
  UpdateWorker(const UpdateWorker&) = delete;
  UpdateWorker& operator=(const UpdateWorker&) = delete;

  // Starts the check on a new thread; a worker runs one check. False when one was started.
  bool Start(Platform& platform, UpdateChecker checker);
  // Waits until the check has ended.
  void Wait();
  // From now on an update the check has ready is put in place once the program has ended,
  // instead of ending it: the program is past its launcher. Waits while an update is ending
  // the program at this moment.
  void InstallAtProgramEnd() { timing_.PostponeToProgramEnd(); }
  // The checker the outcome messages carry as first parameter; null before Start.
  const UpdateChecker* Checker() const { return checker_.get(); }

 private:
  std::unique_ptr<UpdateChecker> checker_;
  std::atomic<bool> cancel_{false};
  InstallTiming timing_;
  std::thread thread_;
};

}  // namespace mc
