/*
 * Checks the quoting of text for a POSIX shell and the update script built on it. The larger test
 * writes the generated script to disk, runs it through std::system and then judges the run only by
 * the files it left behind.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/Files.h"
#include "unit/support/TempDir.h"
#include "update/ReplacementScript.h"
#include "update/UpdateNames.h"

namespace mc {
namespace {

TEST(ShellQuote, AnyTextBecomesOneWord) {
  EXPECT_EQ(ShellQuote("plain"), "'plain'");
  // A single quote cannot stand inside single quotes, so the quoting is closed, an escaped quote
  // is added and the quoting is opened again.
  EXPECT_EQ(ShellQuote("it's"), "'it'\\''s'");
  EXPECT_EQ(ShellQuote(""), "''");
}

// Runs a real replacement in a folder whose names try every trick a shell falls for.
TEST(ReplacementScript, SwapsTheProgramWhateverItsPathHolds) {
  test::TempDir dir;
  const std::string folder = "it's $(touch pwned1) `touch pwned2` a;touch pwned3 \"x\" \xb4\xab\xc6\xe6\nline";
  const std::string executable = dir.Write(folder + "/-game $HOME*", "old program");
  const std::string downloaded = dir.Write(folder + "/-123-game $HOME*",
                                           "#!/bin/sh\nprintf %s \"$0\" > \"$(dirname \"$0\")/marker\"\n");
  const std::string script = dir.Write("run/" + UpdateScriptName(), ReplacementScript(executable, downloaded));

  // The run folder becomes the working directory, so a stray touch from a badly quoted name would
  // land under dir, where the loop below finds it.
  const std::string command = "cd " + ShellQuote(dir / "run") + " && " + kScriptShell + " " + ShellQuote(script);
  ASSERT_EQ(std::system(command.c_str()), 0);

  EXPECT_EQ(ReadWholeFile(dir / (folder + "/marker")), executable);  // the new program ran from the old path
  EXPECT_EQ(ReadWholeFile(dir / (folder + "/" + UpdateBackupName())), "old program");
  EXPECT_FALSE(PathHasAttributes(downloaded));
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name != "pwned1" && name != "pwned2" && name != "pwned3") << entry.path();
  }
}

}  // namespace
}  // namespace mc
