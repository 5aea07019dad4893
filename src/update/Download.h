#pragma once

#include <atomic>
#include <string>

#include "platform/Http.h"

namespace mc {

struct DownloadJob {
  std::string url;
  std::string localPath;
};

// Bounds of the update worker's downloads. No one waits on them, so there is no bound on the
// whole transfer, only on connecting and on a stalled answer, and on the size of the body.
HttpOptions VersionFileDownloadOptions(const std::string& userAgent, const std::atomic<bool>* cancel);
HttpOptions ExecutableDownloadOptions(const std::string& userAgent, const std::atomic<bool>* cancel);

// Fetches `job.url` into `job.localPath`. The local file is created once the answer's status is
// known; an answer outside 200 to 299 fails and leaves it empty; a failure of the connection or
// of writing deletes it, so no partial file is ever taken for a download.
bool Download(const DownloadJob& job, const HttpOptions& options);

}  // namespace mc
