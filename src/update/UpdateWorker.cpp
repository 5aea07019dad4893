#include "update/UpdateWorker.h"

#include <system_error>

namespace mc {

UpdateWorker::~UpdateWorker() {
  cancel_ = true;
  Wait();
}

bool UpdateWorker::Start(Platform& platform, UpdateChecker checker) {
  if (checker_) return false;
  checker_ = std::make_unique<UpdateChecker>(std::move(checker));
  try {
    thread_ = std::thread([this, &platform] { RunVersionCheck(platform, *checker_, &cancel_, &timing_); });
  } catch (const std::system_error&) {
    return false;  // no thread to be had: the program simply goes on without the check
  }
  return true;
}

void UpdateWorker::Wait() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace mc
