#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "backends/sim/SimPlatform.h"
#include "platform/Files.h"
#include "sim/update/Releases.h"
#include "toolkit/Window.h"
#include "unit/support/TempDir.h"
#include "unit/update/support/LocalServer.h"
#include "unit/update/support/Processes.h"
#include "update/UpdateNames.h"
#include "update/UpdateWorker.h"
#include "update/Version.h"

namespace mc {
namespace {

namespace fs = std::filesystem;

struct Posted {
  unsigned message;
  uint64_t wParam;
  uint64_t lParam;
  bool operator==(const Posted&) const = default;
};

// Stands in for the launcher's companion window: keeps what reaches it.
class OutcomeWindow : public Window {
 public:
  explicit OutcomeWindow(Platform& platform) : Window(platform) { Create(WindowParams{}, nullptr); }
  std::vector<Posted> received;

 protected:
  void OnPostedMessage(unsigned message, uint64_t wParam, uint64_t lParam) override {
    received.push_back({message, wParam, lParam});
  }
};

using test::ClientWithoutSkin;
using test::Release;

std::string ThisProgram() { return ReadWholeFile("/proc/self/exe").value_or(""); }

constexpr uint32_t kTick = 2147483648u;  // past 24.8 days of uptime: the names begin with a minus sign
const std::string kTickText = "-2147483648";

// An update server and an installed client in its own folder, started from that folder.
class UpdateCheck : public ::testing::Test {
 protected:
  UpdateCheck() {
    auto& routes = server.Routes();
    routes.Get("/update/version.txt", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(mutex);
      res.status = versionStatus;
      res.set_content(versionText, "text/plain");
    });
    routes.Get("/update/game.new", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(mutex);
      res.status = programStatus;
      if (announceLength) {
        res.set_content(programBytes, "application/octet-stream");
        return;
      }
      // The body ends only where the connection ends: no length, no chunks.
      const auto provide = [bytes = programBytes](size_t offset, httplib::DataSink& sink) {
        if (offset < bytes.size()) return sink.write(bytes.data() + offset, bytes.size() - offset);
        sink.done();
        return true;
      };
      res.set_content_provider("application/octet-stream", provide);
    });
    // One answer per connection, so an answer without length or chunks ends when it is sent.
    routes.set_keep_alive_max_count(1);
    server.Start();
    platform.SetCurrentDirectory(start);
    platform.SetExecutablePath(dir.Write("game/game", ThisProgram()));
    platform.SetTickCount(kTick);
  }

  // Runs one check to its end, as the launcher would start it, and delivers what it posted.
  // `pastLauncher`: the program has gone on to its game meanwhile.
  void Check(const std::string& serverName = "127.0.0.1", const std::string& versionUrl = "/update/version.txt",
             bool pastLauncher = false) {
    UpdateWorker worker;
    if (pastLauncher) worker.InstallAtProgramEnd();
    worker.Start(platform, CreateUpdateChecker(platform, window.GetSafeHandle(), "1.34", serverName, server.Port(),
                                               versionUrl, "/update/game.new", "game"));
    worker.Wait();
    checkerId = worker.Checker()->id;
    platform.DeliverPosted();
  }

  // The message the check posted as its only one, with the checker's id and 0 as its parameters.
  std::optional<unsigned> OnlyOutcome() const {
    if (window.received.size() != 1 || window.received[0].wParam != checkerId || window.received[0].lParam != 0) {
      return std::nullopt;
    }
    return window.received[0].message;
  }

  // Names in the program's folder besides the installed program.
  std::vector<std::string> Leftovers(const std::string& folder = "") const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.empty() ? start : folder)) {
      if (entry.path().filename() != "game") names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  void ExpectNothingChanged() const {
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
    EXPECT_EQ(ReadWholeFile(start + "/game"), ThisProgram());
    EXPECT_TRUE(platform.ExitCalls().empty());
    EXPECT_TRUE(platform.StartedProcesses().empty());
  }

  test::TempDir dir;
  const std::string start = dir / "game";
  test::LocalServer server;
  std::mutex mutex;
  int versionStatus = 200;
  std::string versionText = "1.35\r\n";
  int programStatus = 200;
  std::string programBytes = Release("1.35");
  bool announceLength = true;
  SimPlatform platform;
  OutcomeWindow window{platform};
  uint64_t checkerId = 0;
};

struct VersionCase {
  std::string serverText;
  bool update;
};

void PrintTo(const VersionCase& c, std::ostream* out) { *out << "server text \"" << c.serverText << "\""; }

class VersionCompare : public UpdateCheck, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionCompare, ANewerVersionReplacesTheProgramElseTheCheckEndsQuietly) {
  versionText = GetParam().serverText;
  const std::string promised = versionText.substr(0, versionText.find_first_of("\r\n"));
  programBytes = Release(promised);
  Check();
  if (!GetParam().update) {
    EXPECT_EQ(OnlyOutcome(), kUpdateCurrent);
    EXPECT_TRUE(platform.ExitCalls().empty());
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});  // the version file is deleted after reading
    EXPECT_EQ(server.Requests().size(), 1u);
    return;
  }
  // Nothing is posted: the process ends with 0 after starting the script hidden.
  EXPECT_TRUE(window.received.empty());
  EXPECT_EQ(platform.ExitCalls(), std::vector<int>{0});
  const std::string script = start + "/" + UpdateScriptName(platform);
  const std::string downloaded = start + "/" + kTickText + "game.new";
  ASSERT_EQ(platform.StartedProcesses().size(), 1u);
  EXPECT_EQ(platform.StartedProcesses()[0].args, (std::vector<std::string>{script, std::to_string(getpid())}));
  EXPECT_EQ(ReadWholeFile(downloaded), programBytes);
  EXPECT_EQ(Leftovers(), (std::vector<std::string>{kTickText + "game.new", UpdateScriptName(platform)}));
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].target, "/update/version.txt");
  EXPECT_EQ(requests[1].target, "/update/game.new");
  EXPECT_EQ(requests[1].userAgent, "game");
}

INSTANTIATE_TEST_SUITE_P(AgainstInstalled134, VersionCompare,
                         ::testing::Values(VersionCase{"1.35", true}, VersionCase{"1.34", false},
                                           VersionCase{"2.0", true}, VersionCase{"1.4", false},
                                           VersionCase{"1.35.7", true}, VersionCase{"1.35beta", true},
                                           VersionCase{"", false}, VersionCase{"\r\n1.99", false},
                                           VersionCase{"1.35\r\n0.1\r\n", true}));

// A game may be running: the update never ends the program. Its script waits for the program's
// end, then puts the download, which stays beside the program meanwhile, in its place and
// starts nothing; the next start is the new version's.
TEST_F(UpdateCheck, PastTheLauncherAnUpdateWaitsForTheProgramsEnd) {
  Check("127.0.0.1", "/update/version.txt", true);
  EXPECT_TRUE(platform.ExitCalls().empty());
  EXPECT_TRUE(window.received.empty());
  const std::string script = start + "/" + UpdateScriptName(platform);
  ASSERT_EQ(platform.StartedProcesses().size(), 1u);
  const SimPlatform::StartedProcess step = platform.StartedProcesses()[0];
  EXPECT_EQ(step.args, (std::vector<std::string>{script, std::to_string(getpid())}));
  EXPECT_EQ(ReadWholeFile(start + "/" + kTickText + "game.new"), programBytes);

  // Once the program has ended: the release ends with 3 when started, the script with 0.
  EXPECT_EQ(test::WaitForExit(test::StartIn(start, step.program, {script, std::to_string(test::EndedProcess())}),
                              std::chrono::seconds(30)),
            0);
  EXPECT_EQ(ReadWholeFile(start + "/game"), programBytes);
  EXPECT_EQ(ReadWholeFile(start + "/" + UpdateBackupName(platform)), ThisProgram());
}

TEST_F(UpdateCheck, AVersionFileThatCannotBeDownloadedPosts10009AndLeavesNothing) {
  versionStatus = 404;
  Check();
  EXPECT_EQ(OnlyOutcome(), kUpdateVersionDownloadFailed);
  ExpectNothingChanged();
}

TEST_F(UpdateCheck, NoServerMeansNoAddressAndPosts10009) {
  Check("");
  EXPECT_EQ(OnlyOutcome(), kUpdateVersionDownloadFailed);
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

TEST_F(UpdateCheck, AServerWithItsSchemeIsUsedAsGiven) {
  versionText = "1.34";
  Check("HTTP://127.0.0.1");
  EXPECT_EQ(OnlyOutcome(), kUpdateCurrent);
}

TEST_F(UpdateCheck, AVersionFileThatCannotBeOpenedPosts10010) {
  // Once the download has made its file, the name is taken over by a link to nowhere: the
  // download itself completes, but the file cannot be opened for reading.
  const std::string local = start + "/" + kTickText + "swapped.txt";
  server.Routes().Get("/update/swapped.txt", [local](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", [local](size_t offset, httplib::DataSink& sink) {
      if (offset == 0) return sink.write("1.3", 3);
      for (int i = 0; i < 2000 && !fs::is_regular_file(fs::symlink_status(local)); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      fs::remove(local);
      fs::create_symlink(local + ".nowhere", local);
      sink.write("5", 1);
      sink.done();
      return true;
    });
  });
  Check("127.0.0.1", "/update/swapped.txt");
  EXPECT_EQ(OnlyOutcome(), kUpdateVersionFileUnreadable);
  EXPECT_EQ(Leftovers(), std::vector<std::string>{});  // deleted all the same
}

TEST_F(UpdateCheck, ANewProgramThatCannotBeDownloadedPosts10011AndLeavesNothing) {
  programStatus = 404;
  Check();
  EXPECT_EQ(OnlyOutcome(), kUpdateProgramDownloadFailed);
  ExpectNothingChanged();
}

// Only a whole program for this machine that answers as a client of the promised version may
// replace the install; anything else is deleted and counts as a failed download.
TEST_F(UpdateCheck, AnythingButAWorkingClientOfThePromisedVersionNeverReplacesTheInstall) {
  const std::string release = Release("1.35");
  struct Served {
    const char* what;
    std::string bytes;
    bool announceLength;
  };
  const std::vector<Served> cases = {
      {"an error page", "<html><body>Service Unavailable</body></html>", true},
      {"an empty answer", "", true},
      {"a program for another system", "MZ" + release.substr(2), true},
      {"the program's first 64 KiB", release.substr(0, 64 << 10), true},
      {"the whole program ending only with the connection", release, false},
      {"another program", ReadWholeFile("/bin/true").value_or(""), true},
      {"the client without its skin", ClientWithoutSkin(), true},
      {"the client of another version", Release("1.36"), true},
  };
  for (const Served& served : cases) {
    SCOPED_TRACE(served.what);
    {
      std::lock_guard lock(mutex);
      programBytes = served.bytes;
      announceLength = served.announceLength;
    }
    window.received.clear();
    Check();
    EXPECT_EQ(OnlyOutcome(), kUpdateProgramDownloadFailed);
    ExpectNothingChanged();
  }
}

TEST_F(UpdateCheck, AStartFromAnotherFolderKeepsEveryUpdateFileInTheProgramsFolder) {
  const std::string elsewhere = dir / "elsewhere";
  fs::create_directory(elsewhere);
  platform.SetCurrentDirectory(elsewhere);
  Check();
  EXPECT_EQ(platform.ExitCalls(), std::vector<int>{0});
  EXPECT_EQ(Leftovers(), (std::vector<std::string>{kTickText + "game.new", UpdateScriptName(platform)}));
  EXPECT_TRUE(fs::is_empty(elsewhere));
  // The script names the program's own path and keeps the backup beside it.
  const std::string script = ReadWholeFile(start + "/" + UpdateScriptName(platform)).value_or("");
  EXPECT_NE(script.find("'" + start + "/game'"), std::string::npos) << script;
  EXPECT_NE(script.find("'" + start + "/" + UpdateBackupName(platform) + "'"), std::string::npos) << script;
  EXPECT_NE(script.find("'" + start + "/" + kTickText + "game.new'"), std::string::npos) << script;
}

// A folder in which no one may create a file, whatever their rights, as a package's folder is
// to the player; the program in it is real. The version file is read into memory; a newer
// version is reported with its number, and nothing else is fetched or written.
TEST_F(UpdateCheck, AProgramFolderThatCannotBeWrittenReportsANewerVersionAndChangesNothing) {
  platform.SetExecutablePath("/proc/self/exe");
  struct Case {
    int status;
    std::string text;
    Posted expected;  // with the checker as first parameter
  };
  const std::vector<Case> cases = {
      {200, "1.35\r\n", {kUpdateNeedsReinstall, 0, PackVersion({1, 35})}},
      {200, "2.0", {kUpdateNeedsReinstall, 0, PackVersion({2, 0})}},
      {200, "1.34\r\n", {kUpdateCurrent, 0, 0}},
      {404, "1.35\r\n", {kUpdateVersionDownloadFailed, 0, 0}},
  };
  for (const Case& c : cases) {
    versionStatus = c.status;
    versionText = c.text;
    window.received.clear();
    Check();
    Posted expected = c.expected;
    expected.wParam = checkerId;
    EXPECT_EQ(window.received, std::vector<Posted>{expected}) << c.text << " " << c.status;
  }
  EXPECT_EQ(server.Requests().size(), cases.size());  // the version file only, once a check
  ExpectNothingChanged();
}

TEST_F(UpdateCheck, AScriptThatCannotBeCreatedPosts10013AndDeletesTheDownload) {
  fs::create_directory(start + "/" + UpdateScriptName(platform));
  Check();
  EXPECT_EQ(OnlyOutcome(), kUpdateScriptNotCreated);
  EXPECT_EQ(Leftovers(), std::vector<std::string>{UpdateScriptName(platform)});  // only the folder in its way
  EXPECT_TRUE(platform.ExitCalls().empty());
  EXPECT_TRUE(platform.StartedProcesses().empty());
}

}  // namespace
}  // namespace mc
