#include "update/UpdateChecker.h"

#include "platform/Files.h"
#include "platform/Platform.h"
#include "update/Download.h"
#include "update/ExecutableImage.h"
#include "update/ReplacementScript.h"
#include "update/UpdateNames.h"
#include "update/UpdatePaths.h"
#include "update/Version.h"

namespace mc {

UpdateChecker CreateUpdateChecker(const Platform& platform, uint64_t targetWindow, const std::string& version,
                                  const std::string& server, int32_t port, const std::string& versionUrl,
                                  const std::string& exeUrl, const std::string& userAgent) {
  UpdateChecker checker;
  checker.versionPath = versionUrl;
  checker.executablePath = exeUrl;
  checker.server = server;
  checker.localVersion = version;
  checker.port = port;
  checker.startDirectory = platform.CurrentDirectory();
  checker.targetWindow = targetWindow;
  checker.userAgent = userAgent;
  return checker;
}

void RunVersionCheck(Platform& platform, const UpdateChecker& checker, const std::atomic<bool>* cancel) {
  const auto post = [&](UpdateOutcome outcome) {
    // A window that has gone meanwhile simply receives nothing.
    platform.PostMessage(checker.targetWindow, outcome, reinterpret_cast<uintptr_t>(&checker), 0);
  };
  const auto job = [&](const std::string& path, const std::string& tick) {
    return DownloadJob{UrlOfPath(checker.server, checker.port, path),
                       LocalFileOfPath(checker.startDirectory, tick, path)};
  };

  const std::string tick = TickText(platform.TickCount());
  const DownloadJob versionJob = job(checker.versionPath, tick);
  if (!Download(versionJob, VersionFileDownloadOptions(checker.userAgent, cancel))) {
    post(kUpdateVersionDownloadFailed);
    return;
  }
  const std::optional<std::string> line = ReadVersionLine(versionJob.localPath);
  RemoveFile(versionJob.localPath);
  if (!line) {
    post(kUpdateVersionFileUnreadable);
    return;
  }
  if (!IsNewerVersion(ParseVersion(*line), ParseVersion(checker.localVersion))) {
    post(kUpdateCurrent);
    return;
  }

  const DownloadJob programJob = job(checker.executablePath, tick);
  if (!Download(programJob, ExecutableDownloadOptions(checker.userAgent, cancel))) {
    post(kUpdateProgramDownloadFailed);
    return;
  }
  const std::string executable = platform.ExecutablePath();
  // An error page answered with 200, or a program for another machine, would leave an install
  // that cannot start again: such a download is no program.
  if (!IsExecutableImageLike(programJob.localPath, executable)) {
    RemoveFile(programJob.localPath);
    post(kUpdateProgramDownloadFailed);
    return;
  }

  const std::string script = JoinPath(platform.CurrentDirectory(), UpdateScriptName());
  if (!WriteWholeFile(script, ReplacementScript(executable, programJob.localPath), 0644)) {
    post(kUpdateScriptNotCreated);
    return;
  }
  platform.StartHiddenIdle(kScriptShell, {script});
  // The process ends whether or not the script could be started; on the simulated platform the
  // exit is only recorded, so nothing may follow it here.
  platform.ExitProcess(0);
}

}  // namespace mc
