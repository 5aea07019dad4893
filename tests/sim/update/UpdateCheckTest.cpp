#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/Files.h"
#include "platform/Window.h"
#include "platform/sim/SimPlatform.h"
#include "unit/support/TempDir.h"
#include "unit/update/support/LocalServer.h"
#include "update/ReplacementScript.h"
#include "update/UpdateNames.h"
#include "update/UpdateWorker.h"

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

std::string ThisProgram() { return ReadWholeFile("/proc/self/exe").value_or(""); }
// The new release: a program for this machine with its skin package after it.
std::string NewProgram() { return ThisProgram() + "PK\x05\x06 skin of the new release"; }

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
      res.set_content(programBytes, "application/octet-stream");
    });
    server.Start();
    platform.SetCurrentDirectory(start);
    platform.SetExecutablePath(dir.Write("game/game", ThisProgram()));
    platform.SetTickCount(kTick);
  }

  // Runs one check to its end, as the launcher would start it, and delivers what it posted.
  void Check(const std::string& serverName = "127.0.0.1", const std::string& versionUrl = "/update/version.txt") {
    worker.Start(platform, CreateUpdateChecker(platform, window.GetSafeHandle(), "1.34", serverName, server.Port(),
                                               versionUrl, "/update/game.new", "game"));
    worker.Wait();
    platform.DeliverPosted();
  }

  std::vector<Posted> Outcome(unsigned message) const {
    return {{message, reinterpret_cast<uintptr_t>(worker.Checker()), 0}};
  }

  // Names in the start folder besides the installed program.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(start)) {
      if (entry.path().filename() != "game") names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  test::TempDir dir;
  const std::string start = dir / "game";
  test::LocalServer server;
  std::mutex mutex;
  int versionStatus = 200;
  std::string versionText = "1.35\r\n";
  int programStatus = 200;
  std::string programBytes = NewProgram();
  SimPlatform platform;
  OutcomeWindow window{platform};
  UpdateWorker worker;
};

struct VersionCase {
  std::string serverLine;
  bool update;
};

void PrintTo(const VersionCase& c, std::ostream* out) { *out << "server line \"" << c.serverLine << "\""; }

class VersionCompare : public UpdateCheck, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionCompare, ANewerVersionReplacesTheProgramElseTheCheckEndsQuietly) {
  versionText = GetParam().serverLine;
  Check();
  if (!GetParam().update) {
    EXPECT_EQ(window.received, Outcome(kUpdateCurrent));
    EXPECT_TRUE(platform.ExitCalls().empty());
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});  // the version file is deleted after reading
    EXPECT_EQ(server.Requests().size(), 1u);
    return;
  }
  // Nothing is posted: the process ends with 0 after starting the script hidden.
  EXPECT_TRUE(window.received.empty());
  EXPECT_EQ(platform.ExitCalls(), std::vector<int>{0});
  const std::string script = start + "/" + UpdateScriptName();
  const std::string downloaded = start + "/" + kTickText + "game.new";
  ASSERT_EQ(platform.StartedProcesses().size(), 1u);
  EXPECT_EQ(platform.StartedProcesses()[0].program, kScriptShell);
  EXPECT_EQ(platform.StartedProcesses()[0].args, std::vector<std::string>{script});
  EXPECT_EQ(ReadWholeFile(script), ReplacementScript(start + "/game", downloaded));
  EXPECT_EQ(ReadWholeFile(downloaded), NewProgram());
  EXPECT_EQ(Leftovers(), (std::vector<std::string>{kTickText + "game.new", UpdateScriptName()}));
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

TEST_F(UpdateCheck, AVersionFileThatCannotBeDownloadedPosts10009) {
  versionStatus = 404;
  Check();
  EXPECT_EQ(window.received, Outcome(kUpdateVersionDownloadFailed));
  // The refused answer leaves its empty file behind.
  EXPECT_EQ(Leftovers(), std::vector<std::string>{kTickText + "version.txt"});
  EXPECT_EQ(ReadWholeFile(start + "/" + kTickText + "version.txt"), std::optional<std::string>(""));
  EXPECT_TRUE(platform.ExitCalls().empty());
}

TEST_F(UpdateCheck, NoServerMeansNoAddressAndPosts10009) {
  Check("");
  EXPECT_EQ(window.received, Outcome(kUpdateVersionDownloadFailed));
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

TEST_F(UpdateCheck, AServerWithItsSchemeIsUsedAsGiven) {
  versionText = "1.34";
  Check("HTTP://127.0.0.1");
  EXPECT_EQ(window.received, Outcome(kUpdateCurrent));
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
  EXPECT_EQ(window.received, Outcome(kUpdateVersionFileUnreadable));
  EXPECT_EQ(Leftovers(), std::vector<std::string>{});  // deleted all the same
}

TEST_F(UpdateCheck, ANewProgramThatCannotBeDownloadedPosts10011) {
  programStatus = 404;
  Check();
  EXPECT_EQ(window.received, Outcome(kUpdateProgramDownloadFailed));
  EXPECT_EQ(Leftovers(), std::vector<std::string>{kTickText + "game.new"});
  EXPECT_TRUE(platform.ExitCalls().empty());
  EXPECT_TRUE(platform.StartedProcesses().empty());
}

TEST_F(UpdateCheck, AnythingButAProgramForThisMachineNeverReplacesTheInstall) {
  for (const std::string& served : {std::string("<html><body>Service Unavailable</body></html>"), std::string(),
                                    "MZ" + ThisProgram().substr(2)}) {
    programBytes = served;
    UpdateWorker one;
    one.Start(platform, CreateUpdateChecker(platform, window.GetSafeHandle(), "1.34", "127.0.0.1", server.Port(),
                                            "/update/version.txt", "/update/game.new", "game"));
    one.Wait();
    platform.DeliverPosted();
    ASSERT_EQ(window.received.size(), 1u);
    EXPECT_EQ(window.received[0].message, kUpdateProgramDownloadFailed);
    window.received.clear();
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
  }
  EXPECT_TRUE(platform.ExitCalls().empty());
  EXPECT_TRUE(platform.StartedProcesses().empty());
  EXPECT_EQ(ReadWholeFile(start + "/game"), ThisProgram());
}

TEST_F(UpdateCheck, AScriptThatCannotBeCreatedPosts10013) {
  fs::create_directory(start + "/" + UpdateScriptName());
  Check();
  EXPECT_EQ(window.received, Outcome(kUpdateScriptNotCreated));
  EXPECT_TRUE(platform.ExitCalls().empty());
  EXPECT_TRUE(platform.StartedProcesses().empty());
}

}  // namespace
}  // namespace mc
