// The game page's commands through window.external.JsCallClient: how a call's arguments are
// read, and closing, restarting, the customer-service link and the title suffix.
#include <gtest/gtest.h>

#include "backends/sim/SimWindowPeer.h"
#include "game/CommandDispatcher.h"
#include "platform/Codepage.h"
#include "sim/game/PageCallSupport.h"

namespace mc {
namespace {

using test::GameCg;
using test::GameEntries;
using test::GameMachine;
using test::Number;
using test::PageCalls;
using test::Text;

// Codes 4 and 6 take their text from the place before the last, code 7 from the last, and a value
// there that is not a string voids the call. So {6, "二区"} gives nothing: the place before the last
// holds the number 6 itself.
TEST(PageCommands, ArgumentsAreReadFromTheirPlacesInTheCall) {
  std::string wide;  // 254 bytes in GBK
  // Each character is two bytes in GBK and three in UTF-8, so this is 254 bytes by one count and
  // 381 by the other. That it is accepted with one more letter, and refused with two, shows the
  // limit of 255 is counted in GBK.
  for (int i = 0; i < 127; ++i) wide += "区";
  const std::string longest = wide + "a";  // 255 bytes
  struct Case {
    const char* what;
    std::vector<ScriptValue> call;
    std::optional<PageCommandCode> code;  // nothing: the call does nothing
    std::string text;                     // UTF-8
  } cases[] = {
      {"no arguments", {}, std::nullopt, ""},
      {"1 as a number", {Number(1)}, PageCommandCode::kClose, ""},
      {"1 as a string", {Text("1")}, PageCommandCode::kClose, ""},
      {"a string read as the C library reads a number", {Text(" 2x")}, PageCommandCode::kRestart, ""},
      {"12 as a number", {Number(12)}, std::nullopt, ""},
      {"12 as a string", {Text("12")}, std::nullopt, ""},
      {"a code that is not whole", {Number(1.5)}, std::nullopt, ""},
      {"a code of another kind", {ScriptValue::Bool(true)}, std::nullopt, ""},
      {"3 is accepted and does nothing", {Number(3), Text("x")}, std::nullopt, ""},
      {"5 is accepted and does nothing", {Number(5), Number(9), Text("x")}, std::nullopt, ""},
      {"6 with three arguments takes the middle one",
       {Number(6), Text("二区"), Text("")},
       PageCommandCode::kTitleSuffix,
       "二区"},
      {"6 with two arguments finds the code before the last", {Number(6), Text("二区")}, std::nullopt, ""},
      {"6 with a string code", {Text("6"), Text("s"), Number(0)}, PageCommandCode::kTitleSuffix, "s"},
      {"6 alone", {Number(6)}, std::nullopt, ""},
      {"4 takes the one before the last", {Number(4), Text("u;a=1"), Text("")}, PageCommandCode::kServiceLink, "u;a=1"},
      {"4 with a number before the last", {Number(4), Number(8), Text("u")}, std::nullopt, ""},
      {"7 with two arguments", {Number(7), Text("{\"gkey\":\"g\"}")}, PageCommandCode::kLogin, "{\"gkey\":\"g\"}"},
      {"7 with three arguments",
       {Number(7), Text("x"), Text("{\"gkey\":\"g\"}")},
       PageCommandCode::kLogin,
       "{\"gkey\":\"g\"}"},
      {"7 with login data that is no string", {Number(7), Text("x"), ScriptValue::Other()}, std::nullopt, ""},
      {"a text of 255 bytes", {Number(6), Text(longest), Text("")}, PageCommandCode::kTitleSuffix, longest},
      {"a text of 256 bytes", {Number(6), Text(longest + "b"), Text("")}, std::nullopt, ""},
      {"a text of 128 two-byte characters", {Number(6), Text(wide + "区"), Text("")}, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    const std::optional<PageCommand> command = ReadPageCommand(ScriptArgs::FromCallOrder(c.call));
    // Stops the test on a mismatch, because a command where none is expected would have the lines
    // below read an empty code.
    ASSERT_EQ(command.has_value(), c.code.has_value()) << c.what;
    if (!command) continue;
    EXPECT_EQ(command->code, *c.code) << c.what;
    // The table is written in UTF-8, while a command carries its text in GBK.
    EXPECT_EQ(command->text, Utf8ToGbk(c.text)) << c.what;
  }
}

// Code 1, as a number or a string, ends the window at once with the plain OK ending; code 12
// does nothing.
TEST(PageCommands, OneClosesWithoutAskingAndTwelveDoesNothing) {
  struct Case {
    const char* what;
    ScriptValue code;
    bool ends;
  } cases[] = {
      {"1", Number(1), true}, {"\"1\"", Text("1"), true}, {"12", Number(12), false}, {"\"12\"", Text("12"), false}};
  for (const Case& c : cases) {
    // A new machine for each case, since a case that closes its window leaves nothing for the next
    // one to call.
    GameMachine m(GameEntries(GameCg()));
    bool ended = false;
    const int result = m.Run([&](CGameDialog& game) {
      PageCalls(m, {c.code});
      // Read while the body still runs, so it shows what the call itself did and not the ending
      // that follows the body.
      ended = game.ModalEnded();
    });
    EXPECT_EQ(ended, c.ends) << c.what;
    // A window the call left open ends with kIdCancel after the body, which keeps it apart from
    // the kIdOk of code 1.
    EXPECT_EQ(result, c.ends ? kIdOk : kIdCancel) << c.what;
    EXPECT_TRUE(m.platform.MessageBoxes().empty());
    EXPECT_TRUE(m.platform.StartedProcesses().empty());
  }
}

// The result is the same kIdOk as for code 1; what sets a restart apart is the single started
// process, the client program without arguments and not hidden.
TEST(PageCommands, TwoStartsTheProgramAfreshAndEndsTheWindow) {
  GameMachine m(GameEntries(GameCg()));
  const int result = m.Run([&](CGameDialog& game) {
    PageCalls(m, {Number(2)});
    EXPECT_TRUE(game.ModalEnded());
  });
  EXPECT_EQ(result, kIdOk);
  // Must hold before the entry at index 0 is read.
  ASSERT_EQ(m.platform.StartedProcesses().size(), 1u);
  EXPECT_EQ(m.platform.StartedProcesses()[0].program, m.dir / "app/game.client");
  EXPECT_TRUE(m.platform.StartedProcesses()[0].args.empty());
  EXPECT_FALSE(m.platform.StartedProcesses()[0].hiddenIdle);
  EXPECT_TRUE(m.platform.MessageBoxes().empty());
}

// The first customer-service button gets the link with every ";" made "&"; a later one keeps
// its own. Without such a button nothing happens.
TEST(PageCommands, FourSetsTheFirstServiceButtonsLink) {
  // A button of another type stands first, so the link has to go to the first button of type 12
  // and not to the first one configured. The two service buttons start with different links, which
  // shows which of them was changed.
  GameMachine m(GameEntries(GameCg("",
                                   "[gamebutton1]\nx=-28\ny=3\ntype=5\nimage=9\n"
                                   "[gamebutton2]\nx=-200\ny=3\ntype=12\nimage=9\nurl=http://127.0.0.1:1/first\n"
                                   "[gamebutton3]\nx=-250\ny=3\ntype=12\nimage=9\nurl=http://127.0.0.1:1/second\n")));
  m.Run([&](CGameDialog& game) {
    PageCalls(m, {Number(4), Text("http://127.0.0.1:1/s?u;a=1;b=2"), Text("")});
    // The last number picks among the buttons sharing id 192, counted from 0. Both semicolons
    // change: "u;a=1;b=2" becomes "u&a=1&b=2".
    EXPECT_EQ(test::ButtonWithId(game, 192, 0)->LinkUrl(), "http://127.0.0.1:1/s?u&a=1&b=2");
    EXPECT_EQ(test::ButtonWithId(game, 192, 1)->LinkUrl(), "http://127.0.0.1:1/second");
  });

  GameMachine plain(GameEntries(GameCg("", test::DefaultButtons())));
  plain.Run([&](CGameDialog& game) {
    PageCalls(plain, {Number(4), Text("http://127.0.0.1:1/s"), Text("")});
    // Looks through the whole title bar, so a link given to some unrelated button would be noticed
    // too.
    for (const auto& button : game.TitleBar().Buttons()) EXPECT_NE(button->LinkUrl(), "http://127.0.0.1:1/s");
  });
}

// The painted title becomes title-text, cut to 255 bytes without splitting a character; the
// taskbar caption stays the configured title. The browser is redrawn.
TEST(PageCommands, SixPutsASuffixAfterThePaintedTitleOnly) {
  std::string wide;  // 254 bytes in GBK, the longest suffix a page can give
  for (int i = 0; i < 127; ++i) wide += "区";
  struct Case {
    std::string suffix, title;  // UTF-8
  } cases[] = {{"第2区", "苍穹之城-第2区"}, {wide, "苍穹之城-" + wide.substr(0, 3 * 123)}};
  // The four title characters and the dash take 4 * 2 + 1 = 9 bytes in GBK, leaving 246 of 255,
  // room for 123 two-byte characters. The expected text is cut in UTF-8, hence three bytes for
  // each of them.
  for (const Case& c : cases) {
    GameMachine m(GameEntries(GameCg()));
    m.Run([&](CGameDialog& game) {
      // Taken before the call, so that only a paint caused afterwards can raise the count.
      const int browserPaints = m.platform.PeerOf(*game.Browser())->PaintCount();
      PageCalls(m, {Number(6), Text(c.suffix), Text("")});
      // The checks below read paint counts and the last paint, so the desktop has to settle first.
      m.platform.Desktop().Settle();
      EXPECT_EQ(GbkToUtf8(game.TitleBar().TitleText()), c.title);
      EXPECT_LE(game.TitleBar().TitleText().size(), 255u);
      EXPECT_EQ(game.GetWindowText(), Utf8ToGbk("苍穹之城")) << "the taskbar keeps the configured title";
      EXPECT_GT(m.platform.PeerOf(*game.Browser())->PaintCount(), browserPaints);
      // The stored title alone would not prove that it reached the screen, so the first text drawn
      // in the window's last paint is compared with it, both in GBK.
      const auto& ops = m.platform.PeerOf(game)->LastPaint();
      const auto title =
          std::find_if(ops.begin(), ops.end(), [](const DrawOp& op) { return op.kind == DrawOp::Kind::kText; });
      ASSERT_NE(title, ops.end());
      EXPECT_EQ(title->text.textGbk, game.TitleBar().TitleText());
    });
  }
}

}  // namespace
}  // namespace mc
