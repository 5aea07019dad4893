#include <gtest/gtest.h>

#include <sstream>

#include "platform/Codepage.h"
#include "platform/Files.h"
#include "skin/Configuration.h"
#include "tools/skin/SkinTool.h"
#include "unit/support/SkinFixture.h"
#include "unit/support/TempDir.h"
#include "unit/support/ZipBuilder.h"

namespace mc {
namespace {

std::string RunCheck(const std::string& path, int* problems) {
  std::string error;
  auto skin = tool::OpenAnySkin(path, &error);
  EXPECT_TRUE(skin) << error;
  std::ostringstream out;
  *problems = skin ? tool::Check(*skin, out) : -1;
  return out.str();
}

TEST(SkinTool, PackAttachListDump) {
  test::TempDir dir;
  for (const auto& [name, bytes] : test::SkinEntries(test::GoodCgTxt())) dir.Write("skin/" + name, bytes);
  std::string error;
  ASSERT_TRUE(tool::Pack(dir / "skin", dir / "skin.zip", &error)) << error;
  const std::string client = dir.Write("client", test::MakePeImage(4096));
  ASSERT_TRUE(tool::Attach(client, dir / "skin.zip", dir / "branded", &error)) << error;
  // Attaching again to the branded file replaces the package instead of stacking a second one.
  ASSERT_TRUE(tool::Attach(dir / "branded", dir / "skin.zip", dir / "rebranded", &error)) << error;
  EXPECT_EQ(ReadWholeFile(dir / "branded"), ReadWholeFile(dir / "rebranded"));
  EXPECT_EQ(ReadWholeFile(dir / "branded")->size(), 4096 + ReadWholeFile(dir / "skin.zip")->size());

  auto skin = tool::OpenAnySkin(dir / "branded", &error);
  ASSERT_TRUE(skin) << error;
  EXPECT_TRUE(skin->appended);
  std::ostringstream list;
  tool::List(*skin, list);
  EXPECT_NE(list.str().find("\tconfig/cg.txt\n"), std::string::npos);
  EXPECT_NE(list.str().find("\tconfig/change_server_n.png\n"), std::string::npos) << "forward slashes";

  Configuration config;
  bool parsed = false;
  ASSERT_TRUE(tool::LoadConfig(*skin, config, &parsed, &error));
  EXPECT_TRUE(parsed);
  std::ostringstream dump;
  tool::Dump(config, dump);
  for (const char* line : {"[global] title=测试游戏\n", "[global] port=80\n", "[global] edgeImage8=2\n",
                           "[link1] url=_blank\n", "[link5] url=http://127.0.0.1:1/login\n", "[menu1] title=刷新\n",
                           "[gamePic2] interval=2\n", "[gamebutton1] x=-28\n", "[gamebutton1] color=16777215\n"})
    EXPECT_NE(dump.str().find(line), std::string::npos) << line;

  EXPECT_FALSE(tool::Attach(dir / "skin.zip", dir / "skin.zip", dir / "x", &error)) << "not an executable";
  EXPECT_FALSE(tool::Pack(dir / "nothing", dir / "y.zip", &error));
}

TEST(SkinTool, CheckPassesOnACompleteSkin) {
  test::TempDir dir;
  int problems = 0;
  const std::string report = RunCheck(dir.Write("config.zip", test::MakeZip(test::SkinEntries(test::GoodCgTxt()))), &problems);
  EXPECT_EQ(problems, 0) << report;
}

TEST(SkinTool, CheckNamesEveryProblem) {
  test::TempDir dir;
  const std::string cg = Utf8ToGbk(
      "[global]\nlinkCount=1\npicCount=1\ngameButtonCount=1\nsp=TOOLONGVALUE\n"
      "edgeImage1=1\nedgeImage2=1\nedgeImage3=0\nedgeImage4=1\nedgeImage5=1\nedgeImage6=1\nedgeImage7=1\nedgeImage8=1\n"
      "[gamePic1]\nx=95\ny=0\nwidth=10\nheight=10\n"
      "[gamebutton1]\nimage=4\ntitle=这是一个非常非常非常长的按钮标题文字\n");
  auto entries = test::Without(test::SkinEntries(cg), "config/logo.png");
  for (auto& [name, bytes] : entries)
    if (name == "config/mm_d.png") bytes = "not a png";
  int problems = 0;
  const std::string report = RunCheck(dir.Write("config.zip", test::MakeZip(entries)), &problems);
  for (const char* expected : {"config/logo.png is missing", "config/mm_d.png is not a PNG",
                               "[global] edgeImage3=0 is outside 1..1", "[gamebutton1] image=4 is outside 1..1",
                               "[gamePic1] rectangle (95, 0, 10 x 10) is not inside config/style.png (100 x 90)",
                               "[global] sp is 12 bytes, longer than its 7-byte field; the client keeps \"TOOLONG\"",
                               "[gamebutton1] title is 36 bytes, longer than its 31-byte field"})
    EXPECT_NE(report.find(expected), std::string::npos) << expected << "\n" << report;
  EXPECT_EQ(problems, 7) << report;

  const std::string rejected = RunCheck(
      dir.Write("rejected.zip", test::MakeZip(test::SkinEntries(Utf8ToGbk("[global]\nlinkCount=0\n")))), &problems);
  EXPECT_NE(rejected.find("linkCount is missing or below 1"), std::string::npos) << rejected;
}

}  // namespace
}  // namespace mc
