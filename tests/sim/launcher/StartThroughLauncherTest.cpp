#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "sim/launcher/LauncherTestSupport.h"

namespace mc {
namespace {

using test::DefaultCg;
using test::LauncherEntries;
using test::Machine;

// Runs the whole program; returns its exit code and what it printed. Until the game window
// exists, the address it is handed shows on standard output.
std::pair<int, std::string> RunProgram(Machine& m) {
  testing::internal::CaptureStdout();
  const int code = m.app->InitInstance();
  return {code, testing::internal::GetCapturedStdout()};
}

TEST(StartThroughLauncher, AFirstUrlLongerThanTwoBytesSkipsTheLauncherAndTheUpdateCheck) {
  Machine m(LauncherEntries(DefaultCg("firstUrl=http://127.0.0.1:1/game?s=1\n")));
  EXPECT_EQ(RunProgram(m), (std::pair<int, std::string>{0, "game url: http://127.0.0.1:1/game?s=1\n"}));
  EXPECT_EQ(m.app->updateWorker.Checker(), nullptr);
  EXPECT_TRUE(m.platform.Failures().empty()) << "no launcher waited for the user";
}

TEST(StartThroughLauncher, TheGameAddressFromTheLoginPageIsHandedOnInUtf8) {
  Machine m(LauncherEntries(DefaultCg("firstUrl=ab\ngameheader=进入\n")));
  m.platform.Script([&] {
    ASSERT_NE(m.app->updateWorker.Checker(), nullptr) << "the launcher started the check";
    m.PageOf(0).FireNavigation(u"进入http://127.0.0.1:1/game?server=1&name=苍穹");
  });
  EXPECT_EQ(RunProgram(m), (std::pair<int, std::string>{0, "game url: http://127.0.0.1:1/game?server=1&name=苍穹\n"}));
  EXPECT_EQ(m.app->launcherWindow, nullptr);
  EXPECT_FALSE(m.app->launcherBackground.has_value()) << "handed to the launcher";
  EXPECT_TRUE(m.platform.Failures().empty());
}

TEST(StartThroughLauncher, ClosingTheLauncherEndsTheProgramWithCodeZeroAndNoGameWindow) {
  Machine m(LauncherEntries(DefaultCg()));
  m.platform.Script([&] { m.CloseWithOk(); });
  EXPECT_EQ(RunProgram(m), (std::pair<int, std::string>{0, ""}));
  EXPECT_EQ(m.platform.MessageBoxes().size(), 1u);
  EXPECT_TRUE(m.platform.LiveWindows().empty());
  EXPECT_TRUE(m.platform.Failures().empty());
}

}  // namespace
}  // namespace mc
