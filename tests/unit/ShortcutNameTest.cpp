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
  };
  for (const auto& [name, stem] : cases) EXPECT_EQ(ShortcutFileStem(name), stem) << name;
}

}  // namespace
}  // namespace mc
