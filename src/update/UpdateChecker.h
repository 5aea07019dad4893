#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace mc {

class Platform;

// What the check posts to its target window: the message number, the checker as first
// parameter and 0 as second. A replacement that goes ahead posts nothing: the process ends.
enum UpdateOutcome : unsigned {
  kUpdateCurrent = 0,                     // the installed version is not older
  kUpdateVersionDownloadFailed = 10009,   // the version file cannot be downloaded
  kUpdateVersionFileUnreadable = 10010,   // it was downloaded but cannot be opened
  kUpdateProgramDownloadFailed = 10011,   // a newer program exists but no working one was downloaded
  kUpdateScriptNotCreated = 10013,        // it was downloaded but the script cannot be created or started
};

// The check's own copy of the settings: the worker reads nothing else of the program.
struct UpdateChecker {
  std::string versionPath;
  std::string executablePath;
  std::string server;
  std::string localVersion;
  int32_t port = 0;
  // The running program's folder, where every file of the update goes: the downloads, the
  // backup and the script. Empty when the program's path cannot be read.
  std::string programDirectory;
  uint64_t targetWindow = 0;
  std::string userAgent;       // the application's display name
};

UpdateChecker CreateUpdateChecker(const Platform& platform, uint64_t targetWindow, const std::string& version,
                                  const std::string& server, int32_t port, const std::string& versionUrl,
                                  const std::string& exeUrl, const std::string& userAgent);

// The worker's body: fetches the version file; when it names a newer version, fetches the new
// program, makes sure it is a working client of that version, writes the replacement script,
// starts it hidden at idle priority and ends the process with exit code 0. Every other end
// posts its outcome and leaves no file of its own behind. Setting `cancel` makes the downloads
// under way fail.
void RunVersionCheck(Platform& platform, const UpdateChecker& checker, const std::atomic<bool>* cancel = nullptr);

}  // namespace mc
