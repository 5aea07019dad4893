/*
 * Builds the contents of a skin in memory as name and bytes pairs, which a test can pack or alter.
 * The pictures are encoded from generated patterns, so no files are needed, and the configuration
 * text is supplied by the caller.
 */
#include "unit/support/SkinFixture.h"

#include <algorithm>

#include "platform/Codepage.h"
#include "unit/support/PngWriter.h"

namespace mc::test {

Entries SkinEntries(const std::string& cgTxt) {
  const std::string small = EncodePng(PatternBitmap(8, 6));
  Entries entries = {{"config/cg.txt", cgTxt},
                     {"config/main1.png", EncodePng(PatternBitmap(40, 30))},
                     {"config/style.png", EncodePng(PatternBitmap(100, 90))}};
  // These pictures share one 8 x 6 image, encoded once.
  for (const char* name : {"login_d", "login_n", "mm_d", "mm_n", "logo", "7_d", "7_n", "6_d", "6_n", "unregister_d",
                           "unregister_n", "change_server_d", "change_server_n", "login_bg"})
    entries.emplace_back(std::string("config/") + name + ".png", small);
  return entries;
}

std::string GoodCgTxt() {
  // The literal is UTF-8 and is converted as a whole, so section names and keys, being ASCII, keep
  // their bytes.
  return Utf8ToGbk(
      "; demo\n[global]\nlinkCount=7\npicCount=2\ngameButtonCount=1\nmenuCount=1\n"
      "title=测试游戏\nshortcutName=测试游戏\n"
      "edgeImage1=1\nedgeImage2=1\nedgeImage3=1\nedgeImage4=1\nedgeImage5=1\nedgeImage6=1\nedgeImage7=1\nedgeImage8=2\n"
      "[link5]\ntype=4\nurl=http://127.0.0.1:1/login\nwidth=20\nheight=10\n[link6]\ntype=2\n[link7]\ntype=3\n"
      "[menu1]\ntitle=刷新\ntype=1\nshortCut=5\n"
      "[gamePic1]\nx=0\ny=0\nwidth=10\nheight=10\n"
      "[gamePic2]\nx=20\ny=0\nwidth=20\nheight=20\ninterval=2\n"
      "[gamebutton1]\nx=-28\ny=3\ntype=5\nimage=2\ntips=关闭\n");
}

Entries Without(Entries entries, const std::string& name) {
  // Works on the by-value copy, so the caller's list stays intact; a name that is absent changes
  // nothing.
  std::erase_if(entries, [&](const auto& e) { return e.first == name; });
  return entries;
}

}  // namespace mc::test
