/*
 * Runs small shell scripts through the simulated platform to pin down what counts as an answer:
 * the first line of output from a program that exits with 0 within the time limit. The second test
 * checks that running out of time also ends the processes the program started.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "backends/sim/SimPlatform.h"
#include "platform/Files.h"
#include "unit/support/TempDir.h"
#include "unit/update/support/Processes.h"

namespace mc {
namespace {

using Clock = std::chrono::steady_clock;

struct RunCase {
  const char* what;
  std::string program;  // written without the run bit
  // An empty string means the program ended well but printed nothing; nullopt means there is no
  // usable answer.
  std::optional<std::string> firstLine;
};

TEST(RunForFirstLine, GivesTheFirstLineOfAProgramThatEndsWell) {
  // The first script echoes its argument, which proves that it was passed on, and ends the line
  // with \r\n, which must not appear in the result.
  const std::vector<RunCase> cases = {
      {"answers", "#!/bin/sh\nprintf 'microclient %s\\r\\nmore\\n' \"$1\"\n", "microclient --version"},
      {"answers without a line end", "#!/bin/sh\nprintf 'microclient 1.35'\n", "microclient 1.35"},
      {"says nothing", "#!/bin/sh\nexit 0\n", ""},
      {"fails", "#!/bin/sh\necho 'microclient 1.35'\nexit 3\n", std::nullopt},
      {"is killed", "#!/bin/sh\necho 'microclient 1.35'\nkill -9 $$\n", std::nullopt},
      {"writes on without a line end", "#!/bin/sh\nhead -c 100000 /dev/zero | tr '\\0' x\n", std::nullopt},
      {"is no program",
       std::string("\x7f"
                   "ELF\x02\x01\x01",
                   7) +
           std::string(100, '\0'),
       std::nullopt},
  };
  test::TempDir dir;
  SimPlatform platform;
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.Write(c.what, c.program);
    EXPECT_EQ(platform.RunForFirstLine(path, "--version", 5000), c.firstLine);
  }
  EXPECT_EQ(platform.RunForFirstLine(dir / "missing", "--version", 5000), std::nullopt);
}

TEST(RunForFirstLine, AProgramThatDoesNotEndInTimeIsKilledWithWhatItStarted) {
  test::TempDir dir;
  SimPlatform platform;
  const std::string pidFile = dir / "pid";
  // The shell records the pid of its background sleep, then waits for it, so both are alive when
  // the 300 ms run out.
  const std::string path = dir.Write("waits", "#!/bin/sh\nsleep 60 &\necho $! > '" + pidFile + "'\nwait\n");

  const auto started = Clock::now();
  EXPECT_EQ(platform.RunForFirstLine(path, "--version", 300), std::nullopt);
  EXPECT_LT(Clock::now() - started, std::chrono::seconds(5));

  const std::string pid = ReadWholeFile(pidFile).value_or("");
  ASSERT_FALSE(pid.empty());
  // The sleep would last 60 seconds by itself, so being gone within ten means it was killed along
  // with the shell.
  EXPECT_TRUE(test::WaitUntilGone(std::stoi(pid), std::chrono::seconds(10)));
}

}  // namespace
}  // namespace mc
