/*
 * Runs the skin tool's functions on packages built in temporary folders: packing a folder,
 * attaching the package to an executable, opening either form, then listing, dumping and checking
 * it. OpenAnySkin is the gate for the later steps, since List, LoadConfig and Check work on the
 * skin it returns. Failures are told apart by the text left in the error string or the report, so
 * rewording a message breaks these tests. Configuration text is converted to GBK before it goes
 * into an archive, while reports, lists and dumps are compared as UTF-8.
 */
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <sstream>

#include "platform/Codepage.h"
#include "platform/Files.h"
#include "skin/Configuration.h"
#include "tools/skin/SkinTool.h"
#include "unit/support/HostileFixtures.h"
#include "unit/support/SkinFixture.h"
#include "unit/support/TempDir.h"
#include "unit/support/ZipBuilder.h"

namespace mc {
namespace {

// Opens the package and returns the report as text, with the number of problems in *problems. A
// package that does not open fails the test without ending it, and the count becomes -1, which no
// caller can mistake for "no problems".
std::string RunCheck(const std::string& path, int* problems) {
  std::string error;
  auto skin = tool::OpenAnySkin(path, &error);
  EXPECT_TRUE(skin) << error;
  std::ostringstream out;
  *problems = skin ? tool::Check(*skin, out) : -1;
  return out.str();
}

// An operator's folders and files may be named in any language (UTF-8 paths, on Windows too).
TEST(SkinTool, PackAttachListDump) {
  test::TempDir dir;
  for (const auto& [name, bytes] : test::SkinEntries(test::GoodCgTxt())) dir.Write("皮肤/" + name, bytes);
  std::string error;
  ASSERT_TRUE(tool::Pack(dir / "皮肤", dir / "皮肤.zip", &error)) << error;
  ASSERT_TRUE(PathHasAttributes(dir / "皮肤.zip"));
  const std::string client = dir.Write("client", test::MakePeImage(4096));
  ASSERT_TRUE(tool::Attach(client, dir / "皮肤.zip", dir / "branded", &error)) << error;
  // Attaching again to the branded file replaces the package instead of stacking a second one.
  ASSERT_TRUE(tool::Attach(dir / "branded", dir / "皮肤.zip", dir / "rebranded", &error)) << error;
  // Equal bytes show that the old package was cut off before the new one went on: a stacked copy
  // would make the second file longer by the size of the ZIP.
  EXPECT_EQ(ReadWholeFile(dir / "branded"), ReadWholeFile(dir / "rebranded"));
  // The executable's 4096 bytes are followed directly by the package, with no padding or trailer
  // of the tool's own.
  EXPECT_EQ(ReadWholeFile(dir / "branded")->size(), 4096 + ReadWholeFile(dir / "皮肤.zip")->size());

  auto skin = tool::OpenAnySkin(dir / "branded", &error);
  ASSERT_TRUE(skin) << error;
  EXPECT_TRUE(skin->appended);
  std::ostringstream list;
  ASSERT_TRUE(tool::List(*skin, list, &error)) << error;
  // The tab before the name and the newline after it pin the whole last column, so a longer path
  // that merely contains this name does not match.
  EXPECT_NE(list.str().find("\tconfig/cg.txt\n"), std::string::npos);
  EXPECT_NE(list.str().find("\tconfig/change_server_n.png\n"), std::string::npos) << "forward slashes";

  // A successful return and the parsed flag are separate results, so both are looked at before the
  // dump is trusted to show the file's values.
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
  const std::string report =
      RunCheck(dir.Write("config.zip", test::MakeZip(test::SkinEntries(test::GoodCgTxt()))), &problems);
  EXPECT_EQ(problems, 0) << report;
}

TEST(SkinTool, CheckNamesEveryProblem) {
  test::TempDir dir;
  // Each fault is planted to give one line of the report. The picture at x=95 with width 10 ends
  // at 105, past the 100 pixels of style.png. The title has 18 Chinese characters, which are 36
  // bytes in GBK, against a field of 31; lengths are counted in GBK bytes, not in characters.
  const std::string cg = Utf8ToGbk(
      "[global]\nlinkCount=1\npicCount=1\ngameButtonCount=1\nsp=TOOLONGVALUE\nshortcutName=../x\n"
      "edgeImage1=1\nedgeImage2=1\nedgeImage3=0\nedgeImage4=1\nedgeImage5=1\nedgeImage6=1\nedgeImage7=1\nedgeImage8=1\n"
      "[gamePic1]\nx=95\ny=0\nwidth=10\nheight=10\n"
      "[gamebutton1]\nimage=4\ntitle=这是一个非常非常非常长的按钮标题文字\n");
  // Two faults lie in the archive rather than in the text: one picture is left out, and another
  // keeps its name but loses its PNG content.
  auto entries = test::Without(test::SkinEntries(cg), "config/logo.png");
  for (auto& [name, bytes] : entries)
    if (name == "config/mm_d.png") bytes = "not a png";
  int problems = 0;
  const std::string report = RunCheck(dir.Write("config.zip", test::MakeZip(entries)), &problems);
  for (const char* expected :
       {"config/logo.png is missing", "config/mm_d.png is not a PNG", "[global] edgeImage3=0 is outside 1..1",
        "[gamebutton1] image=4 is outside 1..1",
        "[gamePic1] rectangle (95, 0, 10 x 10) is not inside config/style.png (100 x 90)",
        "[global] sp is 12 bytes, longer than its 7-byte field; the client keeps \"TOOLONG\"",
        "[gamebutton1] title is 36 bytes, longer than its 31-byte field",
        "[global] shortcutName \"../x\" is not a plain file name: the client names the shortcut \"x\""})
    EXPECT_NE(report.find(expected), std::string::npos) << expected << "\n" << report;
  // The exact count matters as much as the texts: eight are expected above, so a ninth problem, or
  // one fault reported twice, fails here.
  EXPECT_EQ(problems, 8) << report;

  const std::string rejected = RunCheck(
      dir.Write("rejected.zip", test::MakeZip(test::SkinEntries(Utf8ToGbk("[global]\nlinkCount=0\n")))), &problems);
  EXPECT_NE(rejected.find("linkCount is missing or below 1"), std::string::npos) << rejected;
}

// What the client refuses or cuts, check refuses too: it asks the client's own code.
TEST(SkinTool, CheckRefusesWhatTheClientRefusesOrCuts) {
  test::TempDir dir;
  // The numbers exceed what a screen shows in different ways. The page of link5 has sides of
  // 32767, which come down to 8192; the button of link6 has its x of 2147483647 brought to 8192,
  // while its y of -5 is within bounds and stays.
  const std::string cg = Utf8ToGbk(
      "[global]\nlinkCount=6\npicCount=1\nshortcutName=..\n"
      "[link5]\ntype=4\nurl=http://127.0.0.1:1/\nwidth=32767\nheight=32767\n"
      "[link6]\ntype=2\nx=2147483647\ny=-5\n");
  auto entries = test::SkinEntries(cg);
  // 8192 x 8192 is 64 Mi pixels, twice the budget of 32 Mi. The size in the header is enough for
  // the refusal, so no picture data of that size has to be made.
  for (auto& [name, bytes] : entries)
    if (name == "config/login_bg.png") bytes = test::PngHeaderOnly(8192, 8192);  // more than the whole budget
  int problems = 0;
  const std::string report = RunCheck(dir.Write("config.zip", test::MakeZip(entries)), &problems);
  for (const char* expected :
       {"[global] shortcutName \"..\" is no file name",
        "[link5] page rectangle (0, 0, 32767 x 32767) is not within what a screen shows (sides 0..8192, corner "
        "within 8192 either way): the client makes it (0, 0, 8192 x 8192)",
        "[link6] button (2147483647, -5, 8 x 6) is not within what a screen shows",
        "the client makes it (8192, -5, 8 x 6)",
        "config/login_bg.png does not fit the client's budget of 32 Mi decoded pixels"})
    EXPECT_NE(report.find(expected), std::string::npos) << expected << "\n" << report;

  // A branded client whose ELF headers are damaged: the client finds no package in it, and
  // neither does check, although a ZIP follows.
  const std::string zip = test::MakeZip(test::SkinEntries(test::GoodCgTxt()));
  std::string error;
  // The undamaged image with the same ZIP behind it must open first; otherwise the refusal of the
  // damaged one could come from the package itself.
  EXPECT_TRUE(tool::OpenAnySkin(dir.Write("branded", test::MakeElfImage() + zip), &error)) << error;
  EXPECT_FALSE(tool::OpenAnySkin(dir.Write("damaged", test::MakeDamagedElfImage() + zip), &error));
  EXPECT_NE(error.find("headers are damaged"), std::string::npos) << error;
  EXPECT_FALSE(tool::OpenAnySkin(dir.Write("bare", test::MakeElfImage()), &error));
  EXPECT_NE(error.find("no skin package appended"), std::string::npos) << error;
}

TEST(SkinTool, ListFailsOnDamageAndEscapesNames) {
  test::TempDir dir;
  // The second name holds an escape sequence that would set a terminal's title, a backslash and a
  // newline; the third is stored in GBK.
  const std::string zip = test::MakeZip(
      {{"config/cg.txt", "x"}, {"evil\x1b]0;owned\x07\\name\n", "y"}, {Utf8ToGbk("config/苍穹.png"), "z"}});
  std::string error;
  auto skin = tool::OpenAnySkin(dir.Write("skin.zip", zip), &error);
  ASSERT_TRUE(skin) << error;
  std::ostringstream list;
  ASSERT_TRUE(tool::List(*skin, list, &error)) << error;
  // Control bytes come out as \x and two hex digits and a backslash is doubled, so one entry stays
  // on one line and an escape cannot be confused with a name that really contains "\x1b". The GBK
  // name is shown as UTF-8.
  EXPECT_EQ(list.str(), "1\t3\tconfig/cg.txt\n1\t3\tevil\\x1b]0;owned\\x07\\\\name\\x0a\n1\t3\tconfig/苍穹.png\n");

  // Ten bytes less cuts into the 22-byte end record, without which the directory of the archive
  // cannot be located.
  EXPECT_FALSE(tool::OpenAnySkin(dir.Write("cut.zip", zip.substr(0, zip.size() - 10)), &error));
  EXPECT_NE(error.find("not a ZIP archive that can be opened"), std::string::npos) << error;
}

#ifndef _WIN32
// Symbolic links and FIFOs as a user on Linux makes them.
TEST(SkinTool, PackStoresRegularFilesOnly) {
  test::TempDir dir;
  dir.Write("outside/secret", "not for the package");
  dir.Write("skin/config/cg.txt", "[global]\nlinkCount=1\n");
  // The link points at an existing regular file, so a check that followed links would accept it
  // and pack content from outside the folder.
  ASSERT_EQ(::symlink((dir / "outside/secret").c_str(), (dir / "skin/config/link.txt").c_str()), 0);
  std::string error;
  EXPECT_FALSE(tool::Pack(dir / "skin", dir / "a.zip", &error));
  EXPECT_NE(error.find("config/link.txt is a symbolic link"), std::string::npos) << error;
  // A refused folder must not leave a partial archive behind.
  EXPECT_FALSE(PathHasAttributes(dir / "a.zip"));

  // The link has to go first, or the second Pack could fail because of it and say nothing about
  // the FIFO.
  ASSERT_EQ(::unlink((dir / "skin/config/link.txt").c_str()), 0);
  ASSERT_EQ(::mkfifo((dir / "skin/config/pipe").c_str(), 0600), 0);
  EXPECT_FALSE(tool::Pack(dir / "skin", dir / "b.zip", &error)) << "a FIFO would block the read";
  EXPECT_NE(error.find("config/pipe is not a regular file"), std::string::npos) << error;
}
#endif

}  // namespace
}  // namespace mc
