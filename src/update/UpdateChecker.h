#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace mc {

class Platform;

// What the check posts to its target window: the message number, the checker as first
// parameter and 0 as second. An update that is put in place posts nothing: the process ends,
// or the update waits for its end (see InstallTiming).
enum UpdateOutcome : unsigned {
  kUpdateCurrent = 0,                    // the installed version is not older
  kUpdateVersionDownloadFailed = 10009,  // the version file cannot be downloaded
  kUpdateVersionFileUnreadable = 10010,  // it was downloaded but cannot be opened
  kUpdateProgramDownloadFailed = 10011,  // a newer program exists but no working one was downloaded
  kUpdateScriptNotCreated = 10013,       // it was downloaded but the script cannot be created or started
  // A newer version exists, but the program's folder cannot be written by this user (a package
  // installed the program for everyone): nothing was downloaded or changed. The second
  // parameter is the newer version (PackVersion).
  kUpdateNeedsReinstall = 10014,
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
  // Whether this user may create and rename files there, as replacing the program needs.
  bool programDirectoryWritable = false;
  uint64_t targetWindow = 0;
  std::string userAgent;  // the application's display name
  // Names this checker in the outcomes it posts (their first parameter), so that a window can
  // tell its own checker's outcomes from another's. Unique within the run, never 0.
  uint64_t id = 0;
};

// When an update that is ready is put in place. At first at once: the program ends and the new
// version starts, which costs the player nothing while only the launcher shows. Once the
// program is past its launcher a game may be running, which an update must never end: the
// update is then put in place when the program has ended, and the new version opens at the
// player's next start. The check reads it on its thread, the user-interface thread changes it.
class InstallTiming {
 public:
  // From now on an update waits for the program's end. When an update is ending the program
  // at this moment, this waits, and the program ends meanwhile.
  void PostponeToProgramEnd() {
    std::lock_guard lock(mutex_);
    atOnce_ = false;
  }

  // The check's decision for an update that is ready; it stands while `hold` is kept, so the
  // program cannot move past its launcher between the decision and its end.
  struct Decision {
    std::unique_lock<std::mutex> hold;
    bool atOnce = true;
  };
  Decision Decide() {
    std::unique_lock lock(mutex_);
    const bool atOnce = atOnce_;
    return {std::move(lock), atOnce};
  }

 private:
  std::mutex mutex_;
  bool atOnce_ = true;
};

UpdateChecker CreateUpdateChecker(const Platform& platform, uint64_t targetWindow, const std::string& version,
                                  const std::string& server, int32_t port, const std::string& versionUrl,
                                  const std::string& exeUrl, const std::string& userAgent);

// The worker's body. Where the program's folder cannot be written, it only reads the version
// file (into memory) and posts kUpdateNeedsReinstall for a newer version: the program is left
// as it is, and nothing is written anywhere. Otherwise it fetches the version file; when it names a newer version,
// fetches the new program, makes sure it is a working client of that version, writes the replacement script and starts
// it hidden at idle priority. When `timing` says at once (or there is none), the script starts the new program and the
// process ends here with exit code 0; otherwise the download stays beside the program, the script puts it in place once
// the process has ended and starts nothing, and the check simply ends. Every other end posts its outcome and leaves no
// file of its own behind. Setting `cancel` makes the downloads under way fail.
void RunVersionCheck(Platform& platform, const UpdateChecker& checker, const std::atomic<bool>* cancel = nullptr,
                     InstallTiming* timing = nullptr);

}  // namespace mc
