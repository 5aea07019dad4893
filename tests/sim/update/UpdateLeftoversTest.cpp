/*
 * Runs the update cleanup against real files in a temporary directory, with a simulated platform
 * supplying the program path and the current directory. Each test sets both locations first,
 * because the cleanup takes its folders from the platform alone.
 */
#include <gtest/gtest.h>

#include "backends/sim/SimPlatform.h"
#include "platform/Files.h"
#include "unit/support/TempDir.h"
#include "update/UpdateLeftovers.h"
#include "update/UpdateNames.h"

namespace mc {
namespace {

// Updates leave their files in the program's folder; earlier releases left them in the folder
// the program was started from. Both are cleaned, nothing else is.
TEST(UpdateLeftovers, AreDeletedBesideTheProgramAndInTheCurrentDirectory) {
  test::TempDir dir;
  SimPlatform platform;
  platform.SetExecutablePath(dir.Write("app/game", "program"));
  platform.SetCurrentDirectory(dir / "run");
  for (const std::string folder : {"app/", "run/"}) {
    dir.Write(folder + UpdateBackupName(platform), "old program");
    dir.Write(folder + UpdateScriptName(platform), "script");
    // Resembles an update file but is neither of the two generated names, so a cleanup that
    // matched loosely would fail here.
    dir.Write(folder + "-2147483648game.new", "someone's file");
  }
  DeleteUpdateLeftovers(platform);
  for (const std::string folder : {"app/", "run/"}) {
    EXPECT_FALSE(PathHasAttributes(dir / (folder + UpdateBackupName(platform)))) << folder;
    EXPECT_FALSE(PathHasAttributes(dir / (folder + UpdateScriptName(platform)))) << folder;
    EXPECT_TRUE(PathHasAttributes(dir / (folder + "-2147483648game.new"))) << folder;
  }
  EXPECT_TRUE(PathHasAttributes(dir / "app/game"));
}

TEST(UpdateLeftovers, TheRunningProgramIsKeptWhateverItsName) {
  test::TempDir dir;
  SimPlatform platform;
  // The program bears the very name the cleanup deletes, and both searched folders are the same
  // one, so only recognising the running program's path keeps it.
  const std::string program = dir.Write("app/" + UpdateBackupName(platform), "program");
  platform.SetExecutablePath(program);
  platform.SetCurrentDirectory(dir / "app");
  DeleteUpdateLeftovers(platform);
  EXPECT_EQ(ReadWholeFile(program), "program");
}

}  // namespace
}  // namespace mc
