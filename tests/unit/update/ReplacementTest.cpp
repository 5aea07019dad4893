#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "backends/sim/SimPlatform.h"
#include "platform/Files.h"
#include "unit/support/TempDir.h"
#include "unit/update/support/Processes.h"
#include "update/UpdateNames.h"

namespace mc {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;
using After = Platform::AfterReplacement;

// A program that passes the start check and, run for real, leaves `mark` in a file `marker`
// beside the path it was started from.
std::string Program(const std::string& mark) {
  return "#!/bin/sh\n"
         "[ \"$1\" = --version ] && exit 0\n"
         "printf '%s %s' '" +
         mark + "' \"$0\" > \"$(dirname \"$0\")/marker\"\n";
}

class Replacement : public ::testing::Test {
 protected:
  // Writes the installed and the downloaded program into `folder` and the plan for them.
  ReplacementPlan Install(const std::string& folder, const std::string& downloadedBytes) {
    const ReplacementPlan plan{dir.Write(folder + "/-game $HOME*", Program("old")),
                               dir.Write(folder + "/-123-game $HOME*", downloadedBytes),
                               dir / (folder + "/" + UpdateBackupName(platform)),
                               dir / (folder + "/" + UpdateScriptName(platform)), "--version"};
    for (const std::string& path : {plan.installed, plan.downloaded}) {
      fs::permissions(path, fs::perms::owner_exec, fs::perm_options::add);
    }
    return plan;
  }

  // Writes the plan's script and starts it as the platform starts it, from a folder of its own,
  // except that it waits for `ending` instead of this process. Returns the shell's process.
  pid_t StartStep(const ReplacementPlan& plan, After after, pid_t ending) {
    EXPECT_TRUE(platform.WriteReplacement(plan, 1000, after));
    const size_t startedBefore = platform.StartedProcesses().size();
    EXPECT_TRUE(platform.StartReplacement(plan));
    EXPECT_EQ(platform.StartedProcesses().size(), startedBefore + 1);
    const SimPlatform::StartedProcess started = platform.StartedProcesses().back();
    EXPECT_EQ(started.args, (std::vector<std::string>{plan.script, std::to_string(getpid())}));
    fs::create_directories(dir / "run");
    return test::StartIn(dir / "run", started.program, {plan.script, std::to_string(ending)});
  }

  // Runs the step of a program that has ended to the step's own end.
  void Replace(const ReplacementPlan& plan, After after = After::kStartProgram) {
    EXPECT_EQ(test::WaitForExit(StartStep(plan, after, test::EndedProcess()), seconds(30)), 0);
  }

  test::TempDir dir;
  SimPlatform platform;
};

// Names that try every trick a shell falls for.
const std::string kFolder = "it's $(touch pwned1) `touch pwned2` a;touch pwned3 \"x\" \xb4\xab\xc6\xe6\nline";

TEST_F(Replacement, TheNewProgramTakesThePlaceOfTheOldWhateverThePathsHold) {
  const ReplacementPlan plan = Install(kFolder, Program("new"));
  Replace(plan);

  EXPECT_EQ(ReadWholeFile(dir / (kFolder + "/marker")), "new " + plan.installed);  // started from the old path
  EXPECT_EQ(ReadWholeFile(plan.backup), Program("old"));
  EXPECT_FALSE(PathHasAttributes(plan.downloaded));
  for (const auto& entry : fs::recursive_directory_iterator(dir.Path())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name != "pwned1" && name != "pwned2" && name != "pwned3") << entry.path();
  }
}

TEST_F(Replacement, ANewProgramThatDoesNotStartGivesWayToTheBackup) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"fails its start check", "#!/bin/sh\nexit 1\n"},
      {"cannot be run at all", std::string("\x7f"
                                           "ELF\x02\x01\x01",
                                           7) +
                                   std::string(100, '\0')},
      // Waits, with a program of its own, for something that never comes.
      {"hangs in its start check", "#!/bin/sh\nsleep 60 &\necho $! > \"$(dirname \"$0\")/waiting\"\nwait\n"},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    const ReplacementPlan plan = Install(what, bytes);
    Replace(plan);
    EXPECT_EQ(ReadWholeFile(plan.installed), Program("old"));
    EXPECT_EQ(ReadWholeFile(dir / (std::string(what) + "/marker")), "old " + plan.installed);
    EXPECT_FALSE(PathHasAttributes(plan.backup));
    EXPECT_FALSE(PathHasAttributes(plan.downloaded));
    if (const auto waiting = ReadWholeFile(dir / (std::string(what) + "/waiting"))) {
      EXPECT_TRUE(test::WaitUntilGone(std::stoi(*waiting), seconds(10))) << "what the hanging program started";
    }
  }
}

// The update of a program the player is using: the step waits for it to end, however long it
// runs, then puts the new program in place and starts nothing.
TEST_F(Replacement, AStepForTheProgramsEndWaitsForItAndStartsNothing) {
  const ReplacementPlan plan = Install("game", Program("new"));
  const pid_t game = test::StartIn(dir.Path(), "/bin/sleep", {"60"});
  ASSERT_GT(game, 0);
  const pid_t step = StartStep(plan, After::kStartNothing, game);
  ASSERT_GT(step, 0);

  // Longer than the step would take by itself.
  for (int i = 0; i < 20; ++i) {
    std::this_thread::sleep_for(milliseconds(100));
    ASSERT_FALSE(test::ProcessIsGone(step));
    ASSERT_EQ(ReadWholeFile(plan.installed), Program("old"));
  }
  // Ended, but not yet collected by its parent: that counts as ended.
  kill(game, SIGKILL);
  EXPECT_EQ(test::WaitForExit(step, seconds(30)), 0);
  test::WaitForExit(game, seconds(1));

  EXPECT_EQ(ReadWholeFile(plan.installed), Program("new"));
  EXPECT_EQ(ReadWholeFile(plan.backup), Program("old"));
  EXPECT_FALSE(PathHasAttributes(plan.downloaded));
  EXPECT_FALSE(PathHasAttributes(dir / "game/marker")) << "nothing was started";
}

TEST_F(Replacement, AScriptThatCannotBeWrittenLeavesNothing) {
  ReplacementPlan plan = Install("game", Program("new"));
  plan.script = dir / "no-such-folder/update.sh";
  EXPECT_FALSE(platform.WriteReplacement(plan, 1000, After::kStartProgram));
  EXPECT_FALSE(PathHasAttributes(plan.script));
}

}  // namespace
}  // namespace mc
