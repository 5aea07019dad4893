#include "update/UpdateChecker.h"

#include "platform/Files.h"
#include "platform/InstalledProgram.h"
#include "platform/Platform.h"
#include "platform/ProgramImage.h"
#include "update/Download.h"
#include "update/UpdateNames.h"
#include "update/UpdatePaths.h"
#include "update/Version.h"
#include "update/VersionOption.h"

namespace mc {
namespace {

std::string RunningProgram(const Platform& platform) {
  const std::string path = platform.ExecutablePath();
  return path.empty() ? path : platform.ResolvePath(path);
}

// Whether the downloaded file can take the running program's place: a program for this
// machine that, run once, answers as a client of the promised version. An error page answered
// with 200, a download cut short, or any other program would leave an install that cannot
// start again.
bool IsWorkingClient(const Platform& platform, const std::string& downloaded, const std::string& installed,
                     const std::string& promisedVersion) {
  return IsExecutableImageLike(downloaded, installed) && AnswersWithVersion(platform, downloaded, promisedVersion);
}

}  // namespace

UpdateChecker CreateUpdateChecker(const Platform& platform, uint64_t targetWindow, const std::string& version,
                                  const std::string& server, int32_t port, const std::string& versionUrl,
                                  const std::string& exeUrl, const std::string& userAgent) {
  UpdateChecker checker;
  checker.versionPath = versionUrl;
  checker.executablePath = exeUrl;
  checker.server = server;
  checker.localVersion = version;
  checker.port = port;
  checker.programDirectory = FolderOfPath(RunningProgram(platform));
  checker.programDirectoryWritable = !checker.programDirectory.empty() && CanWriteFolder(checker.programDirectory);
  checker.targetWindow = targetWindow;
  checker.userAgent = userAgent;
  static std::atomic<uint64_t> lastId{0};
  checker.id = ++lastId;
  return checker;
}

void RunVersionCheck(Platform& platform, const UpdateChecker& checker, const std::atomic<bool>* cancel,
                     InstallTiming* timing) {
  const auto post = [&](UpdateOutcome outcome, uint64_t detail = 0) {
    // A window that has gone meanwhile simply receives nothing.
    platform.PostMessage(checker.targetWindow, outcome, checker.id, detail);
  };
  const auto job = [&](const std::string& path, const std::string& tick) {
    return DownloadJob{UrlOfPath(checker.server, checker.port, path),
                       LocalFileOfPath(checker.programDirectory, tick, path)};
  };

  // Without the program's folder there is nowhere to put the update.
  if (checker.programDirectory.empty()) {
    post(kUpdateVersionDownloadFailed);
    return;
  }
  if (!checker.programDirectoryWritable) {
    // Nothing of the update could be put in place: the player is told instead, and how to get
    // the new version. The version file is read into memory, so nothing is written anywhere.
    const auto body = Fetch(UrlOfPath(checker.server, checker.port, checker.versionPath),
                            VersionFileDownloadOptions(checker.userAgent, cancel));
    if (!body) {
      post(kUpdateVersionDownloadFailed);
      return;
    }
    const VersionNumber offered = ParseVersion(FirstVersionLine(*body));
    if (!IsNewerVersion(offered, ParseVersion(checker.localVersion)))
      post(kUpdateCurrent);
    else
      post(kUpdateNeedsReinstall, PackVersion(offered));
    return;
  }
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
  const std::string installed = RunningProgram(platform);
  if (!IsWorkingClient(platform, programJob.localPath, installed, *line)) {
    RemoveFile(programJob.localPath);
    post(kUpdateProgramDownloadFailed);
    return;
  }

  const ReplacementPlan plan{
      installed, programJob.localPath, JoinPath(checker.programDirectory, UpdateBackupName(platform)),
      JoinPath(checker.programDirectory, UpdateScriptName(platform)), std::string(kVersionOption)};
  InstallTiming::Decision moment = timing ? timing->Decide() : InstallTiming::Decision{};
  const Platform::AfterReplacement after =
      moment.atOnce ? Platform::AfterReplacement::kStartProgram : Platform::AfterReplacement::kStartNothing;
  if (!platform.WriteReplacement(plan, kVersionAnswerTimeoutMs, after)) {
    RemoveFile(programJob.localPath);
    post(kUpdateScriptNotCreated);
    return;
  }
  // A script that cannot be started would leave the program ended and nothing to replace it:
  // the program goes on instead, as after any other failure.
  if (!platform.StartReplacement(plan)) {
    RemoveFile(plan.script);
    RemoveFile(programJob.localPath);
    post(kUpdateScriptNotCreated);
    return;
  }
  // The script waits for this process, whose end is the player's to choose.
  if (!moment.atOnce) return;
  // On the simulated platform the exit is only recorded, so nothing may follow it here.
  platform.ExitProcess(0);
}

}  // namespace mc
