/*
 * Tests that a target written by WriteLink comes back unchanged from ReadLinkTarget, and that
 * entries which start no program have none.
 */
#include <gtest/gtest.h>

#include "system/DesktopEntry.h"
#include "unit/support/TempDir.h"

namespace mc {
namespace {

TEST(ShellLink, TargetSurvivesWriteAndRead) {
  test::TempDir dir;
  // The second path holds characters with a meaning of their own in an Exec line, such as quotes,
  // the dollar sign, the backslash and the percent sign, so writing must escape them and reading
  // must undo it.
  for (const std::string target : {"/opt/game/client", "/home/p/My Games/传奇 \"x\" $HOME `id` 100%/client\\x"}) {
    const std::string link = dir / "game.desktop";
    ASSERT_TRUE(WriteLink(link, target, "传奇"));
    EXPECT_EQ(ReadLinkTarget(link), target);
  }
}

TEST(ShellLink, UnreadableOrForeignEntriesHaveNoTarget) {
  test::TempDir dir;
  EXPECT_FALSE(ReadLinkTarget(dir / "missing.desktop"));
  EXPECT_FALSE(ReadLinkTarget(dir.Write("link.desktop", "[Desktop Entry]\nType=Link\nURL=http://x/\n")));
  EXPECT_FALSE(ReadLinkTarget(dir.Write("other.desktop", "[Other Group]\nType=Application\nExec=/bin/x\n")));
  EXPECT_EQ(ReadLinkTarget(dir.Write("plain.desktop", "[Desktop Entry]\nType=Application\nExec=/usr/bin/x --y %U\n")),
            "/usr/bin/x");
}

}  // namespace
}  // namespace mc
