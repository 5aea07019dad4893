// The welcome line: the skin's text with the player's name in it, never used as a format, cut
// to the room its row leaves before the title-bar buttons.
#include <gtest/gtest.h>

#include "backends/sim/SimWindowPeer.h"
#include "game/WelcomeLine.h"
#include "platform/Codepage.h"
#include "sim/game/GameTestSupport.h"

namespace mc {
namespace {

TEST(WelcomeLine, PutsTheNameInTheFirstPercentSAndTakesEverythingElseAsWritten) {
  struct Case {
    std::string loginDesc;  // UTF-8 here, GBK in the skin
    std::string name;       // UTF-8, as the service sent it
    std::string line;       // UTF-8
  } cases[] = {
      {"欢迎您，%s", "张三", "欢迎您，张三"},
      {"%s 欢迎", "Ann", "Ann 欢迎"},
      {"没有名字", "张三", "没有名字"},
      {"%s 和 %s", "张三", "张三 和 %s"},
      {"%n%d%x%p %s", "A", "%n%d%x%p A"},
      {"100%% %s", "A", "100% A"},
      {"%", "A", "%"},
      {"%s", "emoji 😀", "emoji ?"},
      {"%s", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GbkToUtf8(FormatWelcomeLine(Utf8ToGbk(c.loginDesc), c.name)), c.line) << c.loginDesc;
  }
}

TEST(WelcomeLine, IsCutToItsFieldWithoutSplittingACharacter) {
  const std::string name(1020, 'a');
  const std::string line = FormatWelcomeLine(Utf8ToGbk("%s张三"), name);
  EXPECT_EQ(line.size(), 1022u) << "1020 letters and one two-byte character fit in 1023 bytes";
  EXPECT_EQ(GbkToUtf8(line.substr(1020)), "张");
  EXPECT_EQ(CutGbk(Utf8ToGbk("张三"), 3), Utf8ToGbk("张"));
  EXPECT_EQ(CutGbk("abc", 5), "abc");
}

TEST(WelcomeLine, FitsItsRoomWithWholeCharactersAndDots) {
  const std::string line = Utf8ToGbk("欢迎您，张三");  // 12 bytes
  EXPECT_EQ(FitWelcomeLine(line, 12), line);
  EXPECT_EQ(FitWelcomeLine(line, 10), Utf8ToGbk("欢迎您...")) << "6 bytes of whole characters, then the dots";
  EXPECT_EQ(FitWelcomeLine(line, 9), Utf8ToGbk("欢迎您..."));
  EXPECT_EQ(FitWelcomeLine(line, 8), Utf8ToGbk("欢迎..."));
  EXPECT_EQ(FitWelcomeLine(line, 2), "..");
  EXPECT_EQ(FitWelcomeLine(line, 0), "");
}

// The welcome line as the game window last painted it, and the painted run.
TextRun PaintedWelcome(test::GameMachine& m, CGameDialog& game) {
  game.Invalidate(true);
  m.platform.Desktop().Settle();
  std::vector<TextRun> texts;
  for (const DrawOp& op : m.platform.PeerOf(game)->LastPaint()) {
    if (op.kind == DrawOp::Kind::kText) texts.push_back(op.text);
  }
  return texts.size() == 2 ? texts[1] : TextRun{};
}

// However long the name the service sends, the line and the toggle after it end before the
// first control of their row (the title-bar buttons, or the chat button once it shows), the
// line with whole characters and dots, and a click on the toggle shows the account bar.
TEST(WelcomeLine, ALongNameEndsBeforeTheTitleBarButtonsAndLeavesTheToggleClickable) {
  struct Case {
    const char* what;
    std::string name;  // UTF-8
    bool restored;
    bool chatButton;
  } cases[] = {
      {"3 MB of letters", std::string(3 << 20, 'W'), false, false},
      {"Chinese characters, restored",
       [] {
         std::string name;
         for (int i = 0; i < 200000; ++i) name += "张";
         return name;
       }(),
       true, false},
      {"letters and the chat button", std::string(5000, 'a'), false, true},
  };
  for (const Case& c : cases) {
    test::GameMachine m(test::GameEntries(test::GameCg("", test::DefaultButtons())));
    m.account.user_name = c.name;
    m.Run([&](CGameDialog& game) {
      if (c.restored) game.RestoreWindow();
      if (c.chatButton) game.ShowAgentName(Utf8ToGbk("客服"));
      const TextRun line = PaintedWelcome(m, game);
      const Rect window = game.GetClientRect();
      int end = window.right;
      for (const auto& button : game.TitleBar().Buttons()) {
        if (button->IsWindowVisible()) end = std::min(end, button->GetWindowRect().left);
      }
      if (c.chatButton) end = game.TitleBar().ChatButton()->GetWindowRect().left;

      ASSERT_GE(line.textGbk.size(), 3u) << c.what;
      EXPECT_EQ(line.textGbk.substr(line.textGbk.size() - 3), "...") << c.what;
      EXPECT_TRUE(IsValidGbk(line.textGbk)) << c.what << ": cut between characters";
      const int average = m.platform.GetFontMetrics(line.font).averageCharWidth;
      const Rect toggle = game.TitleBar().AccountBarToggle()->GetWindowRect();
      EXPECT_EQ(toggle.left, 200 + static_cast<int>(line.textGbk.size()) * average + 10) << c.what;
      EXPECT_LE(line.rect.right, toggle.left) << c.what << ": the text stops at the toggle";
      EXPECT_LE(toggle.right, end) << c.what;
      EXPECT_GT(toggle.right + average, end) << c.what << ": the line takes the room there is";
      EXPECT_TRUE(toggle.left >= window.left && toggle.top >= window.top && toggle.bottom <= window.bottom) << c.what;

      m.ClickOn(*game.TitleBar().AccountBarToggle());
      EXPECT_TRUE(game.AccountBarShown()) << c.what;
    });
  }
}

}  // namespace
}  // namespace mc
