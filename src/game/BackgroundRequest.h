#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/Http.h"

namespace mc {

class Platform;

// One HttpGetText on a thread of its own, so that the window that asked goes on painting and
// answering while the service takes its time. When the answer is in, a message is posted to
// the window; the window then takes the outcome here, on its own thread.
//
// The window may end first. Abandon() then fails the request at its next progress check and
// keeps the thread from posting; the thread shares ownership of all it writes and ends by
// itself, unwaited for, so that ending the program never waits for a slow service.
class BackgroundRequest {
 public:
  struct Outcome {
    int status = 0;  // as HttpGetText
    std::string body;
    std::string error;
  };

  // Starts the GET of `url`; when it has ended, posts `message` with `tag` as its first
  // parameter to the window with handle `window`.
  static std::shared_ptr<BackgroundRequest> Start(Platform& platform, uint64_t window, unsigned message, uint64_t tag,
                                                  std::string url, HttpOptions options);

  // The outcome once the request has ended; nothing before.
  std::optional<Outcome> Take();
  // The asker no longer wants the answer: the request stops soon and nothing is posted.
  void Abandon();

  BackgroundRequest(Platform& platform, uint64_t window, unsigned message, uint64_t tag);

 private:
  void Run(const std::string& url, HttpOptions options);

  std::mutex mutex_;
  Platform* platform_;  // null once abandoned
  const uint64_t window_;
  const unsigned message_;
  const uint64_t tag_;
  std::atomic<bool> cancel_{false};
  std::optional<Outcome> outcome_;
};

}  // namespace mc
