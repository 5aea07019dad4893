/*
 * Runs the whole program on a simulated machine and checks whether the configured first address
 * leads to the launcher or straight to the game window. User actions are queued as scripts before
 * the run, because the call that starts the program comes back only with its exit code.
 * Expectations inside a script therefore see live windows, while those after the run see what is
 * left of them.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "game/GameDialog.h"
#include "platform/Codepage.h"
#include "platform/MessageBox.h"
#include "sim/launcher/LauncherTestSupport.h"

namespace mc {
namespace {

using test::DefaultCg;
using test::LauncherEntries;
using test::Machine;

// Runs the whole program; returns its exit code and what it printed.
std::pair<int, std::string> RunProgram(Machine& m) {
  testing::internal::CaptureStdout();
  const int code = m.app->InitInstance();
  return {code, testing::internal::GetCapturedStdout()};
}

// Scripts the game window's run: records the address the window and its page opened (UTF-8),
// then ends the game with the close question's OK.
void ExpectGameWindowThenClose(Machine& m, std::string& opened, std::u16string& pageOpened) {
  // The lambda runs later, inside InitInstance, and holds references, so the machine and both
  // strings must outlive the run.
  m.platform.Script([&] {
    CGameDialog* game = m.app->GameWindow();
    ASSERT_NE(game, nullptr);
    opened = GbkToUtf8(game->GameUrl());
    pageOpened = m.platform.BrowserPeerOf(*game->Browser())->Navigations().back();
    // Queued before the close request, so that the answer is already there when the question comes
    // up.
    m.platform.QueueMessageBoxAnswer(kIdOk);
    m.platform.Desktop().RequestClose(*game);
  });
}

TEST(StartThroughLauncher, AFirstUrlLongerThanTwoBytesSkipsTheLauncherAndTheUpdateCheck) {
  Machine m(LauncherEntries(DefaultCg("firstUrl=http://127.0.0.1:1/game?s=1\n")));
  std::string opened;
  std::u16string pageOpened;
  ExpectGameWindowThenClose(m, opened, pageOpened);
  EXPECT_EQ(RunProgram(m), (std::pair<int, std::string>{0, ""}));
  EXPECT_EQ(opened, "http://127.0.0.1:1/game?s=1");
  EXPECT_EQ(pageOpened, u"http://127.0.0.1:1/game?s=1");
  EXPECT_EQ(m.app->GameWindow(), nullptr);
  EXPECT_EQ(m.app->Updates().Checker(), nullptr);
  EXPECT_TRUE(m.platform.Failures().empty()) << "no launcher waited for the user";
}

TEST(StartThroughLauncher, TheGameAddressFromTheLoginPageOpensTheGameWindow) {
  // Two bytes is the longest first address that still leads to the launcher.
  Machine m(LauncherEntries(DefaultCg("firstUrl=ab\ngameheader=进入\n")));
  m.platform.Script([&] {
    ASSERT_NE(m.app->Updates().Checker(), nullptr) << "the launcher started the check";
    // The configured header is cut off the navigation and the rest becomes the game address,
    // Chinese characters included.
    m.PageOf(0).FireNavigation(u"进入http://127.0.0.1:1/game?server=1&name=苍穹");
  });
  std::string opened;
  std::u16string pageOpened;
  ExpectGameWindowThenClose(m, opened, pageOpened);
  EXPECT_EQ(RunProgram(m), (std::pair<int, std::string>{0, ""}));
  EXPECT_EQ(opened, "http://127.0.0.1:1/game?server=1&name=苍穹");
  EXPECT_EQ(pageOpened, u"http://127.0.0.1:1/game?server=1&name=苍穹");
  EXPECT_EQ(m.app->LauncherWindow(), nullptr);
  EXPECT_FALSE(m.app->LauncherBackground().has_value()) << "handed to the launcher";
  EXPECT_TRUE(m.platform.Failures().empty());
}

TEST(StartThroughLauncher, ClosingTheLauncherEndsTheProgramWithCodeZeroAndNoGameWindow) {
  Machine m(LauncherEntries(DefaultCg()));
  m.platform.Script([&] { m.CloseWithOk(); });
  EXPECT_EQ(RunProgram(m), (std::pair<int, std::string>{0, ""}));
  // The one box is the launcher's close question.
  EXPECT_EQ(m.platform.MessageBoxes().size(), 1u);
  EXPECT_TRUE(m.platform.LiveWindows().empty());
  EXPECT_TRUE(m.platform.Failures().empty());
}

}  // namespace
}  // namespace mc
