#pragma once

#include <atomic>
#include <optional>
#include <string>

#include "platform/Http.h"

namespace mc {

struct DownloadJob {
  std::string url;
  std::string localPath;
};

// Bounds of the update worker's downloads. No one waits on them, so there is no bound on the
// whole transfer, only on connecting and on a stalled answer, and on the size of the body. A
// body must say where it ends.
HttpOptions VersionFileDownloadOptions(const std::string& userAgent, const std::atomic<bool>* cancel);
HttpOptions ExecutableDownloadOptions(const std::string& userAgent, const std::atomic<bool>* cancel);

// Fetches `job.url` into `job.localPath`. Succeeds only for an answer from 200 to 299 whose
// body arrived whole: to its announced length or its closing chunk, never merely to the end of
// the connection. The local file is created once the answer's status is known; any failure
// deletes it again (and a file of that name left from before), so a failed download leaves no
// file behind, unless the file could not be created at all.
bool Download(const DownloadJob& job, const HttpOptions& options);

// Fetches `url` into memory, under the same rules; nothing when the answer is not a whole body
// of a status from 200 to 299.
std::optional<std::string> Fetch(const std::string& url, const HttpOptions& options);

}  // namespace mc
