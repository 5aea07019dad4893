#include "game/BackgroundRequest.h"

#include <system_error>
#include <thread>

#include "game/HttpText.h"
#include "platform/Platform.h"

namespace mc {

BackgroundRequest::BackgroundRequest(Platform& platform, uint64_t window, unsigned message, uint64_t tag)
    : platform_(&platform), window_(window), message_(message), tag_(tag) {}

std::shared_ptr<BackgroundRequest> BackgroundRequest::Start(Platform& platform, uint64_t window, unsigned message,
                                                            uint64_t tag, std::string url, HttpOptions options) {
  auto request = std::make_shared<BackgroundRequest>(platform, window, message, tag);
  try {
    std::thread([request, url = std::move(url), options = std::move(options)]() mutable {
      request->Run(url, std::move(options));
    }).detach();
  } catch (const std::system_error&) {
    // No thread to be had: the request runs here, and its answer still comes as a message.
    request->Run(url, std::move(options));
  }
  return request;
}

void BackgroundRequest::Run(const std::string& url, HttpOptions options) {
  options.cancel = &cancel_;
  Outcome outcome;
  outcome.status = HttpGetText(url, outcome.body, outcome.error, options);
  // Posting under the lock: once Abandon() has returned, no message comes, and the platform
  // may go.
  std::lock_guard lock(mutex_);
  outcome_ = std::move(outcome);
  if (platform_ != nullptr) platform_->PostMessage(window_, message_, tag_, 0);
}

std::optional<BackgroundRequest::Outcome> BackgroundRequest::Take() {
  std::lock_guard lock(mutex_);
  std::optional<Outcome> taken = std::move(outcome_);
  outcome_.reset();
  return taken;
}

void BackgroundRequest::Abandon() {
  cancel_ = true;
  std::lock_guard lock(mutex_);
  platform_ = nullptr;
}

}  // namespace mc
