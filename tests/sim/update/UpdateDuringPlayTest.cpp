#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "app/LauncherApp.h"
#include "backends/sim/SimBrowserPeer.h"
#include "backends/sim/SimPlatform.h"
#include "game/GameDialog.h"
#include "launcher/LauncherStandardDlg.h"
#include "launcher/LauncherTranslucentDlg.h"
#include "platform/MessageBox.h"
#include "sim/update/Releases.h"
#include "unit/support/TempDir.h"
#include "unit/update/support/LocalServer.h"
#include "update/UpdateNames.h"

namespace mc {
namespace {

namespace fs = std::filesystem;

// The whole program, from its launcher to its game window, with an update server whose version
// file is answered only when the test says so: the update is found at the moment it chooses.
struct Program {
  Program() {
    server.Routes().Get("/update/version.txt", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex);
      answer.wait(lock, [this] { return answering; });
      res.set_content("1.35\r\n", "text/plain");
    });
    server.Routes().Get("/update/game.new", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(test::Release("1.35"), "application/octet-stream");
    });
    server.Start();
    const std::string cg =
        "[global]\r\nlinkCount=1\r\ngameheader=mc-game:\r\nversion=1.34\r\nserver=127.0.0.1\r\n"
        "port=" +
        std::to_string(server.Port()) +
        "\r\n"
        "versionUrl=/update/version.txt\r\nexeUrl=/update/game.new\r\n"
        "[link1]\r\ntype=4\r\nurl=http://127.0.0.1:1/login\r\n"
        "x=0\r\ny=0\r\nwidth=40\r\nheight=30\r\n";
    platform.SetCurrentDirectory(dir.Path());
    platform.SetDesktopDirectory(dir.Path());
    platform.SetExecutablePath(dir.Write("app/game", test::ClientWithSkin(test::SkinEntries(cg))));
  }

  ~Program() { AnswerTheVersionFile(); }

  // Lets the update server answer, and waits until the check has done all it does.
  void FindTheUpdate() {
    AnswerTheVersionFile();
    app.Updates().Wait();
  }

  // The replacement step started, with the process it waits for.
  void ExpectTheStepStarted() const {
    ASSERT_EQ(platform.StartedProcesses().size(), 1u);
    EXPECT_EQ(platform.StartedProcesses()[0].args,
              (std::vector<std::string>{dir / ("app/" + UpdateScriptName(platform)), std::to_string(getpid())}));
  }

  void AnswerTheVersionFile() {
    std::lock_guard lock(mutex);
    answering = true;
    answer.notify_all();
  }

  std::mutex mutex;
  std::condition_variable answer;
  bool answering = false;
  test::LocalServer server;
  test::TempDir dir;
  SimPlatform platform;
  LauncherApp app{platform};
};

// While only the launcher shows, the update ends the program at once and the new version starts
// in its place. Once the login page has led on to the game, the update never ends the program:
// the game goes on until the player closes it, and the update, kept beside the program, is put
// in place after the program's end.
TEST(UpdateDuringPlay, AnUpdateEndsTheProgramOnlyWhileTheLauncherShows) {
  {
    SCOPED_TRACE("found while the launcher shows");
    Program p;
    p.platform.Script([&] {
      p.FindTheUpdate();
      EXPECT_EQ(p.platform.ExitCalls(), std::vector<int>{0});
      p.platform.Desktop().RequestClose(*p.app.LauncherWindow());
    });
    EXPECT_EQ(p.app.InitInstance(), 0);
    p.ExpectTheStepStarted();
  }
  {
    SCOPED_TRACE("found during the game");
    Program p;
    p.platform.Script([&] {
      CLauncherStandardDlg& companion = *p.app.LauncherWindow()->LauncherCompanion();
      p.platform.BrowserPeerOf(*companion.Browsers().at(0))->FireNavigation(u"mc-game:http://127.0.0.1:1/game");
    });
    p.platform.Script([&] {
      ASSERT_NE(p.app.GameWindow(), nullptr);
      p.FindTheUpdate();
      EXPECT_TRUE(p.platform.ExitCalls().empty());
      EXPECT_TRUE(p.platform.MessageBoxes().empty());
      p.platform.QueueMessageBoxAnswer(kIdOk);
      p.platform.Desktop().RequestClose(*p.app.GameWindow());
    });
    EXPECT_EQ(p.app.InitInstance(), 0);
    EXPECT_TRUE(p.platform.ExitCalls().empty());
    EXPECT_TRUE(p.platform.Failures().empty());
    p.ExpectTheStepStarted();
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(p.dir / "app")) kept.push_back(entry.path().filename().string());
    std::sort(kept.begin(), kept.end());
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_TRUE(kept[0].ends_with("game.new"));
    EXPECT_EQ(ReadWholeFile(p.dir / ("app/" + kept[0])), test::Release("1.35"));
    EXPECT_EQ(kept[1], UpdateScriptName(p.platform));
    EXPECT_EQ(kept[2], "game");
  }
}

}  // namespace
}  // namespace mc
