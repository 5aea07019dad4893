/*
 * Feeds INI text through loading and parsing and checks the resulting configuration: defaults,
 * number conversion, repeated keys, field lengths and numbered sections. Loading and parsing are
 * separate steps, and the text must load before it can be parsed. The counts in the global section
 * decide how many entries are built, whether or not the matching sections exist.
 */
#include <gtest/gtest.h>

#include "platform/Codepage.h"
#include "skin/ConfigReader.h"
#include "skin/ConfigSchema.h"
#include "skin/Configuration.h"

namespace mc {
namespace {

struct Parsed {
  std::unique_ptr<Configuration> config = std::make_unique<Configuration>();
  bool ok = false;
};

// Loading has to succeed for every text, even an empty one. The parse result is only stored, so a
// test can also expect a rejection.
Parsed Parse(const std::string& ini) {
  Parsed p;
  EXPECT_TRUE(LoadConfigurationText(*p.config, ini.data(), ini.size()));
  p.ok = ParseConfiguration(*p.config);
  return p;
}

TEST(Config, MissingPresentEmptyAndNumericForms) {
  const auto p = Parse(
      "; comment line first\n"
      "[GLOBAL]\n"
      "linkCount=1\n"
      "gameButtonCount =9\n"
      "MinGameWidth=\n"
      "titleColor=\n"
      "port= 8080abc\n"
      "top=  -28\n"
      "left=x12\n"
      "right=+7\n"
      "bottom=99999999999\n"
      "logx=-99999999999999999999999\n"
      "# title=commented out\n"
      ";version=1.00\n"
      "version=1.34\n"
      "version=1.35\n"
      "[gamePic1]\n"
      "interval = 3\n");
  const Configuration& c = *p.config;
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(c.gameButtonCount, 9);
  // An absent key takes its default, while a key that is present but empty counts as the number 0.
  // The two colours below show the same difference.
  EXPECT_EQ(c.minGameWidth, 0) << "present but empty";
  EXPECT_EQ(c.minGameHeight, 600) << "absent";
  EXPECT_EQ(c.titleColor, 0);
  EXPECT_EQ(c.loginCenterColor, 16777215);
  EXPECT_EQ(c.port, 8080);
  EXPECT_EQ(c.top, -28);
  EXPECT_EQ(c.left, 0);
  EXPECT_EQ(c.right, 7);
  // Too large for 32 bits, so only the low half is kept: 99999999999 - 23 * 4294967296 =
  // 1215752191.
  EXPECT_EQ(c.bottom, static_cast<int32_t>(static_cast<uint32_t>(99999999999ull & 0xffffffffu)));
  EXPECT_EQ(c.logx, 0) << "saturates at the 64-bit minimum, whose low 32 bits are 0";
  EXPECT_EQ(c.title, "");
  EXPECT_EQ(c.version, "1.35") << "the last of a repeated key counts";
  EXPECT_EQ(c.edgeImages, std::vector<int32_t>(8, 9));
  // The text has no button sections at all, so the count alone creates nine entries, each with
  // default values.
  ASSERT_EQ(c.gameButtons.size(), 9u);
  EXPECT_EQ(c.gameButtons[0].color, 16777215);
  // The text does have a gamePic1 section, but without a count it is ignored.
  EXPECT_EQ(c.pictures.size(), 0u) << "picCount absent reads no section";
}

TEST(Config, LinkCountBelowOneRejectsBeforeAnySection) {
  // The first text has a link section and a menu count that would produce entries if parsing went
  // on, so the empty lists prove that it stopped early. The other two leave linkCount out, which
  // counts as below one.
  for (const char* ini : {"[global]\nlinkCount=0\nmenuCount=2\n[link1]\ntype=4\n", "[global]\nmenuCount=2\n", ""}) {
    const auto p = Parse(ini);
    EXPECT_FALSE(p.ok) << ini;
    EXPECT_TRUE(p.config->links.empty());
    EXPECT_TRUE(p.config->menus.empty());
  }
}

TEST(Config, MissingNumberedSectionsGiveDefaultEntries) {
  const auto p = Parse(
      "[global]\nlinkCount=7\npicCount=2\n"
      "[link5]\ntype=4\nurl=http://127.0.0.1/login\nx=10\ny=20\nwidth=300\nheight=200\n"
      "[link6]\ntype=2\n[link7]\ntype=3\n"
      "[gamePic2]\nx=1\ny=2\nwidth=3\nheight=4\ninterval=5\ncount=3\n");
  const Configuration& c = *p.config;
  ASSERT_TRUE(p.ok);
  ASSERT_EQ(c.links.size(), 7u);
  // Sections are numbered from 1 and entries from 0, so links 1 to 4 have no section and keep
  // their defaults, while [link5] fills links[4].
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(c.links[i].url, "_blank");
    EXPECT_EQ(c.links[i].type, 0);
    EXPECT_EQ(c.links[i].width, 0);
  }
  EXPECT_EQ(c.links[4].url, "http://127.0.0.1/login");
  EXPECT_EQ(c.links[4].height, 200);
  EXPECT_EQ(c.links[6].type, 3);
  ASSERT_EQ(c.pictures.size(), 2u);
  // The missing gamePic1 still takes up its place, which keeps gamePic2 at index 1.
  EXPECT_EQ(c.pictures[0].width, 0);
  EXPECT_EQ(c.pictures[1].interval, 5);
  EXPECT_EQ(c.pictures[1].count, 3);
}

TEST(Config, TextsAreCutToTheirFieldAndKeptAsBytes) {
  const std::string gbkTitle = Utf8ToGbk("传奇世界");  // 8 GBK bytes
  // Longer than the title field, which keeps 31 bytes. The tips text below has exactly 31 and
  // stays whole.
  const std::string longTitle(40, 'T');
  const auto p = Parse("[global]\nlinkCount=1\ngameButtonCount=1\nsp=ABCDEFGHIJ\ntitle=" + gbkTitle +
                       "\n[gamebutton1]\ntitle=" + longTitle + "\ntips=" + std::string(31, 't') + "\n");
  const Configuration& c = *p.config;
  // Compared as GBK bytes, since parsing does not convert the text.
  EXPECT_EQ(c.title, gbkTitle);
  EXPECT_EQ(c.sp, "ABCDEFG") << "an 8-byte field keeps 7";
  EXPECT_EQ(c.gameButtons[0].title, std::string(31, 'T'));
  EXPECT_EQ(c.gameButtons[0].tips, std::string(31, 't'));
}

TEST(Config, ByteOrderMarkDoesNotHideTheFirstSection) {
  // The INI library drops a UTF-8 byte-order mark, so a header on the first line is still found.
  const auto p = Parse("\xEF\xBB\xBF[global]\nlinkCount=2\n");
  EXPECT_TRUE(p.ok);
  EXPECT_EQ(p.config->links.size(), 2u);
}

TEST(Config, AtoiLikeConversions) {
  // Leading blanks and one sign are accepted, and reading stops at the first character that is not
  // a digit. Values beyond 32 bits keep their low half: 2147483648 becomes INT32_MIN and
  // 4294967296, which is 2 to the 32nd, becomes 0.
  const std::vector<std::pair<const char*, int32_t>> cases = {{"42", 42},
                                                              {"  -7", -7},
                                                              {"+3x", 3},
                                                              {"x3", 0},
                                                              {"", 0},
                                                              {"-", 0},
                                                              {"2147483647", 2147483647},
                                                              {"2147483648", INT32_MIN},
                                                              {"4294967296", 0},
                                                              {"\t12", 12},
                                                              {"1 2", 1}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(AtoiLike(text), expected) << text;
}

}  // namespace
}  // namespace mc
