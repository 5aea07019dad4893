// The welcome line: the skin's text with the player's name in it, never used as a format.
#include <gtest/gtest.h>

#include "game/WelcomeLine.h"
#include "platform/Codepage.h"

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

}  // namespace
}  // namespace mc
