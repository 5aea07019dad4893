#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/LauncherApp.h"
#include "backends/sim/SimPlatform.h"
#include "platform/Codepage.h"
#include "platform/Files.h"
#include "system/DesktopEntry.h"
#include "unit/support/SkinFixture.h"
#include "unit/support/TempDir.h"
#include "unit/support/ZipBuilder.h"
#include "update/UpdateNames.h"

namespace mc {
namespace {

using Box = std::pair<std::string, std::string>;  // text, caption in UTF-8

const Box kNoAppended{"没有附加配置文件,调试模式下使用本地读取,要关闭本地调式模式，请关闭宏 USE_LOCAL_FILE",
                      "启动警告"};
const Box kNoConfigZip{"未找到config.zip文件", "启动警告"};
const Box kOpenZipFailed{"OpenZip失败", "启动失败"};
Box NowUsing(const std::string& name) { return {"当前使用：" + name, "启动警告"}; }

// A machine for one start: a program folder, a current directory and a desktop folder.
class StartRoutine : public ::testing::Test {
 protected:
  StartRoutine() {
    platform.SetCurrentDirectory(dir.Path() + "/run/bin");
    platform.SetDesktopDirectory(dir.Path() + "/desktop");
    dir.Write("run/bin/.keep", "");
    dir.Write("desktop/.keep", "");
  }

  // The client with `package` appended (none when empty) and `trailing` bytes after it.
  void InstallClient(const std::string& package, size_t trailing = 0, const std::string& path = "app/game") {
    platform.SetExecutablePath(dir.Write(path, test::MakePeImage() + package + std::string(trailing, '\x33')));
  }

  static std::string Cg(const std::string& extra = "") {
    return Utf8ToGbk("[global]\nlinkCount=7\nshortcutName=传奇\n" + extra + "[link5]\ntype=4\n");
  }

  StartDecision Start() {
    app = std::make_unique<LauncherApp>(platform);
    return app->RunStartRoutine();
  }

  std::vector<Box> Boxes() const {
    std::vector<Box> boxes;
    for (const auto& box : platform.MessageBoxes()) boxes.emplace_back(GbkToUtf8(box.text), GbkToUtf8(box.caption));
    return boxes;
  }

  test::TempDir dir;
  SimPlatform platform;
  std::unique_ptr<LauncherApp> app;
};

TEST_F(StartRoutine, AppendedPackageWithTrailingBytesOpensTheLauncher) {
  InstallClient(test::MakeZip(test::SkinEntries(Cg())), 9017);
  const StartDecision decision = Start();
  EXPECT_EQ(decision.window, FirstWindow::kLauncher);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(app->LauncherBackground()->Width(), 40);
  EXPECT_EQ(app->Config().links.size(), 7u);
  EXPECT_TRUE(platform.Failures().empty());
}

TEST_F(StartRoutine, FirstUrlLongerThanTwoBytesOpensTheGameAtOnce) {
  const std::vector<std::pair<std::string, FirstWindow>> cases = {{"", FirstWindow::kLauncher},
                                                                  {"ab", FirstWindow::kLauncher},
                                                                  {"abc", FirstWindow::kGame},
                                                                  {"http://127.0.0.1/game", FirstWindow::kGame}};
  for (const auto& [url, expected] : cases) {
    InstallClient(test::MakeZip(test::SkinEntries(Cg("firstUrl=" + url + "\n"))));
    const StartDecision decision = Start();
    EXPECT_EQ(decision.window, expected) << url;
    EXPECT_EQ(decision.gameUrl, expected == FirstWindow::kGame ? url : "") << url;
  }
}

TEST_F(StartRoutine, FallbackPackagesAreTriedInOrder) {
  const std::string zip = test::MakeZip(test::SkinEntries(Cg()));
  struct Case {
    std::vector<std::string> present;  // relative to the current directory
    std::string chosen;
  };
  const std::vector<Case> cases = {
      {{"config.zip", "../config.zip", "../Debug/config.zip"}, "config.zip"},
      {{"../config.zip", "../Debug/config.zip"}, "../config.zip"},
      {{"../Debug/config.zip"}, "../Debug/config.zip"},
  };
  for (const auto& c : cases) {
    test::TempDir machine;
    SimPlatform sim;
    sim.SetCurrentDirectory(machine.Path() + "/run/bin");
    sim.SetDesktopDirectory(machine.Path() + "/run/bin");
    sim.SetExecutablePath(machine.Write("app/game", test::MakePeImage()));
    for (const auto& name : c.present) machine.Write("run/bin/" + name, zip);
    LauncherApp local(sim);
    EXPECT_EQ(local.RunStartRoutine().window, FirstWindow::kLauncher) << c.chosen;
    ASSERT_EQ(sim.MessageBoxes().size(), 2u) << c.chosen;
    EXPECT_EQ(GbkToUtf8(sim.MessageBoxes()[0].text), kNoAppended.first);
    EXPECT_EQ(GbkToUtf8(sim.MessageBoxes()[1].text), NowUsing(c.chosen).first);
    EXPECT_EQ(sim.MessageBoxes()[1].owner, nullptr);
    EXPECT_EQ(sim.MessageBoxes()[1].flags, unsigned{kMbOk});
  }
}

// Each row: what is wrong, the boxes shown in order, the exit code, and nothing opened. A start
// that fails ends with code 1; a configuration without launcher links ends it by design, with 0.
TEST_F(StartRoutine, EveryStartFailureShowsItsMessagesAndEnds) {
  InstallClient("");
  const StartDecision decision = Start();
  EXPECT_EQ(decision.window, FirstWindow::kNone);
  EXPECT_EQ(decision.exitCode, 1);
  EXPECT_EQ(Boxes(), (std::vector<Box>{kNoAppended, kNoConfigZip, NowUsing(""), kOpenZipFailed}));

  struct Row {
    const char* what;
    test::Entries entries;
    std::vector<Box> boxes;
    int exitCode;
  };
  test::Entries undecodableBackground = test::Without(test::SkinEntries(Cg()), "config/main1.png");
  undecodableBackground.emplace_back("config/main1.png", "not a picture");
  const std::vector<Row> rows = {
      {"no cg.txt", test::Without(test::SkinEntries(Cg()), "config/cg.txt"), {{"读取ini文件失败", "启动失败"}}, 1},
      {"linkCount 0", test::SkinEntries(Utf8ToGbk("[global]\nlinkCount=0\n")), {}, 0},
      {"no linkCount", test::SkinEntries(Utf8ToGbk("[global]\ntitle=x\n")), {}, 0},
      {"no main1.png", test::Without(test::SkinEntries(Cg()), "config/main1.png"), {{"读取图片失败", "启动失败"}}, 1},
      {"main1.png not a picture", undecodableBackground, {{"读取图片失败", "启动失败"}}, 1},
  };
  for (const auto& row : rows) {
    SimPlatform sim;
    sim.SetCurrentDirectory(dir.Path() + "/run/bin");
    sim.SetDesktopDirectory(dir.Path() + "/run/bin");
    sim.SetExecutablePath(dir.Write("app/game", test::MakePeImage() + test::MakeZip(row.entries)));
    LauncherApp local(sim);
    const StartDecision end = local.RunStartRoutine();
    EXPECT_EQ(end.window, FirstWindow::kNone) << row.what;
    EXPECT_EQ(end.exitCode, row.exitCode) << row.what;
    std::vector<Box> boxes;
    for (const auto& box : sim.MessageBoxes()) boxes.emplace_back(GbkToUtf8(box.text), GbkToUtf8(box.caption));
    EXPECT_EQ(boxes, row.boxes) << row.what;
  }
}

TEST_F(StartRoutine, ExecutableThatCannotBeOpenedEndsSilently) {
  platform.SetExecutablePath(dir / "app/missing");
  EXPECT_EQ(Start().exitCode, 1);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(StartRoutine, NetworkThatCannotStartShowsABoxCaptionedWithTheProgramName) {
  InstallClient(test::MakeZip(test::SkinEntries(Cg())), 0, "app/Game.Client.exe");
  platform.SetNetworkFails(true);
  EXPECT_EQ(Start().exitCode, 1);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].second, "Game.Client.exe") << "programs here carry no suffix: the name stays whole";
}

// An update keeps its files beside the program; earlier releases left them in the current
// directory. Both places are cleaned.
TEST_F(StartRoutine, UpdateLeftoversBesideTheProgramAndInTheCurrentDirectoryAreDeleted) {
  InstallClient(test::MakeZip(test::SkinEntries(Cg())));
  for (const std::string& name : {UpdateBackupName(platform), UpdateScriptName(platform)}) {
    dir.Write("run/bin/" + name, "old");
    dir.Write("app/" + name, "beside the program");
  }
  // Deleted before the package is opened: even a start that fails there cleans up.
  platform.SetExecutablePath(dir / "app/missing");
  Start();
  for (const std::string& name : {UpdateBackupName(platform), UpdateScriptName(platform)}) {
    EXPECT_FALSE(PathHasAttributes(dir / ("run/bin/" + name))) << name;
    EXPECT_FALSE(PathHasAttributes(dir / ("app/" + name))) << name;
  }
  EXPECT_EQ(UpdateBackupName(platform), "Launcher_back_up");
  EXPECT_EQ(UpdateScriptName(platform), "Launcher_update.sh");
}

TEST_F(StartRoutine, DesktopShortcutIsWrittenUnlessOneAlreadyStartsTheProgram) {
  InstallClient(test::MakeZip(test::SkinEntries(Cg())), 0, "app/传奇");
  const std::string exe = dir / "app/传奇";
  const std::string link = dir / "desktop/传奇.desktop";

  Start();
  EXPECT_EQ(ReadLinkTarget(link), exe);

  // A link of any name whose target is exactly the expected program: nothing is written.
  RemoveFile(link);
  WriteLink(dir / "desktop/other.desktop", exe, "x");
  Start();
  EXPECT_FALSE(PathHasAttributes(link));

  // A target differing only in letter case does not count.
  WriteLink(dir / "desktop/other.desktop", dir / "App/传奇", "x");
  Start();
  EXPECT_EQ(ReadLinkTarget(link), exe);
}

// The shortcut starts the program in its own folder, whatever folder it was started from, and a
// configured name is a file name in the desktop folder, never a path out of it.
TEST_F(StartRoutine, TheShortcutStartsTheProgramInItsFolderAndItsNameStaysInTheDesktopFolder) {
  platform.SetExecutablePath(dir.Write(
      "app/configautostartx",
      test::MakePeImage() + test::MakeZip(test::SkinEntries(Utf8ToGbk(
                                "[global]\nlinkCount=7\nshortcutName=../.config/autostart/x\n[link5]\ntype=4\n")))));
  Start();
  EXPECT_TRUE(ListFiles(dir / ".config/autostart", "").empty());
  EXPECT_EQ(ListFiles(dir / "desktop", ".desktop"), std::vector<std::string>{"configautostartx.desktop"});
  const auto entry = ReadWholeFile(dir / "desktop/configautostartx.desktop");
  ASSERT_TRUE(entry);
  EXPECT_NE(entry->find("\nPath=" + dir / "app" + "\n"), std::string::npos) << *entry;
}

// Sets an environment variable for the life of the object.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnvironment() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A program installed with a menu entry of its own (a package's, or a per-user install's) has
// its shortcut already: the start writes none. The entry counts when it is named after the
// program and starts that very file, through a link too.
TEST_F(StartRoutine, AnInstalledMenuEntryOfTheProgramIsItsShortcut) {
  InstallClient(test::MakeZip(test::SkinEntries(Cg())), 0, "lib/game/game");
  const ScopedEnvironment userData("XDG_DATA_HOME", dir / "data");
  const ScopedEnvironment systemData("XDG_DATA_DIRS", dir / "system");
  std::filesystem::create_directories(dir / "bin");
  std::filesystem::create_symlink(dir / "lib/game/game", dir / "bin/game");
  std::filesystem::create_directories(dir / "data/applications");
  std::filesystem::create_directories(dir / "system/applications");
  const std::string link = dir / "desktop/传奇.desktop";
  struct Case {
    std::string entry;
    std::string exec;
    bool shortcutWritten;
  };
  const std::vector<Case> cases = {
      {"data/applications/game.desktop", dir / "bin/game", false},         // per user, through the command's link
      {"system/applications/game.desktop", dir / "lib/game/game", false},  // a package's
      {"data/applications/game.desktop", dir / "lib/game/other", true},    // another program's
      {"data/applications/other.desktop", dir / "lib/game/game", true},    // not named after the program
  };
  for (const Case& c : cases) {
    for (const char* old :
         {"data/applications/game.desktop", "data/applications/other.desktop", "system/applications/game.desktop"})
      RemoveFile(dir / old);
    RemoveFile(link);
    std::filesystem::create_directories(std::filesystem::path(dir / c.entry).parent_path());
    WriteLink(dir / c.entry, c.exec, "x");
    Start();
    EXPECT_EQ(PathHasAttributes(link), c.shortcutWritten) << c.entry << " -> " << c.exec;
  }
}

TEST_F(StartRoutine, ProgramNotNamedAfterTheShortcutRewritesItEveryStart) {
  InstallClient(test::MakeZip(test::SkinEntries(Cg())), 0, "app/client");
  const std::string link = dir / "desktop/传奇.desktop";
  Start();
  EXPECT_EQ(ReadLinkTarget(link), dir / "app/client");
  WriteWholeFile(link, "[Desktop Entry]\nType=Application\nExec=/stale\n");
  Start();
  EXPECT_EQ(ReadLinkTarget(link), dir / "app/client") << "no link ever matches folder/传奇, so it is written again";
}

TEST_F(StartRoutine, DesktopAsCurrentDirectoryNeitherLooksForNorWritesAShortcut) {
  InstallClient(test::MakeZip(test::SkinEntries(Cg())));
  platform.SetDesktopDirectory(platform.CurrentDirectory());
  Start();
  EXPECT_TRUE(ListFiles(platform.CurrentDirectory(), ".desktop").empty());
}

TEST_F(StartRoutine, ExecutablePathWithoutSeparatorEndsBeforeAnyWindow) {
  dir.Write("run/bin/game", test::MakePeImage() + test::MakeZip(test::SkinEntries(Cg())));
  platform.SetExecutablePath("game");
  const StartDecision decision = Start();
  EXPECT_EQ(decision.window, FirstWindow::kNone);
  EXPECT_EQ(decision.exitCode, 1);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(ListFiles(dir / "desktop", ".desktop").empty());
}

}  // namespace
}  // namespace mc
