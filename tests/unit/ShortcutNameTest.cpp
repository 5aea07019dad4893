#include <gtest/gtest.h>

#include "platform/Codepage.h"
#include "skin/ShortcutName.h"

namespace mc {
namespace {

TEST(ShortcutName, IsAFileNameNeverAPath) {
  const std::string chengGbk = "\xd5\x5c";  // 誠: its second byte is the backslash's
  ASSERT_EQ(GbkToUtf8(chengGbk), "誠");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {Utf8ToGbk("苍穹之城"), Utf8ToGbk("苍穹之城")},
      {"../.config/autostart/x", "configautostartx"},
      {"/etc/passwd", "etcpasswd"},
      {"..\\..\\x", "x"},
      {".hidden", "hidden"},
      {"v1.2 game", "v1.2 game"},
      {"a..b", "a..b"},
      {"tab\there\x1b[2J", "tabhere[2J"},
      {chengGbk + "\\" + chengGbk, chengGbk + chengGbk},
      {"..", ""},
      {"./../", ""},
      {"", ""},
      // A first byte whose second is not one: dropped, or it would pair with the 誠 after it.
      {"\xb2\x7f" + chengGbk, chengGbk},
      {"\xb2.x", "x"},
      {"x\xb2", "x"},
  };
  for (const auto& [name, stem] : cases) {
    EXPECT_EQ(ShortcutFileStem(name), stem) << name;
    EXPECT_EQ(ShortcutFileStem(stem), stem) << "a stem is its own stem: " << name;
  }
}

}  // namespace
}  // namespace mc
