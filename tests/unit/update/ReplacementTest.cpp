#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/Files.h"
#include "platform/sim/SimPlatform.h"
#include "unit/support/TempDir.h"
#include "update/UpdateNames.h"

namespace mc {
namespace {

namespace fs = std::filesystem;

// A program that passes the start check and, run for real, leaves `mark` in a file `marker`
// beside the path it was started from.
std::string Program(const std::string& mark) {
  return "#!/bin/sh\n"
         "[ \"$1\" = --version ] && exit 0\n"
         "printf '%s %s' '" + mark + "' \"$0\" > \"$(dirname \"$0\")/marker\"\n";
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

  // Writes the plan's script and runs it to its end from a folder of its own, as the shell the
  // platform starts it with would.
  void Replace(const ReplacementPlan& plan) {
    ASSERT_TRUE(platform.WriteReplacement(plan));
    const size_t startedBefore = platform.StartedProcesses().size();
    ASSERT_TRUE(platform.StartReplacement(plan));
    ASSERT_EQ(platform.StartedProcesses().size(), startedBefore + 1);
    const SimPlatform::StartedProcess started = platform.StartedProcesses().back();
    ASSERT_EQ(started.args, std::vector<std::string>{plan.script});
    fs::create_directories(dir / "run");
    setenv("MC_TEST_SHELL", started.program.c_str(), 1);
    setenv("MC_TEST_SCRIPT", plan.script.c_str(), 1);
    setenv("MC_TEST_RUN", (dir / "run").c_str(), 1);
    ASSERT_EQ(std::system("cd \"$MC_TEST_RUN\" && \"$MC_TEST_SHELL\" \"$MC_TEST_SCRIPT\""), 0);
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
      {"cannot be run at all", std::string("\x7f" "ELF\x02\x01\x01", 7) + std::string(100, '\0')},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    const ReplacementPlan plan = Install(what, bytes);
    Replace(plan);
    EXPECT_EQ(ReadWholeFile(plan.installed), Program("old"));
    EXPECT_EQ(ReadWholeFile(dir / (std::string(what) + "/marker")), "old " + plan.installed);
    EXPECT_FALSE(PathHasAttributes(plan.backup));
    EXPECT_FALSE(PathHasAttributes(plan.downloaded));
  }
}

TEST_F(Replacement, AScriptThatCannotBeWrittenLeavesNothing) {
  ReplacementPlan plan = Install("game", Program("new"));
  plan.script = dir / "no-such-folder/update.sh";
  EXPECT_FALSE(platform.WriteReplacement(plan));
  EXPECT_FALSE(PathHasAttributes(plan.script));
}

}  // namespace
}  // namespace mc
