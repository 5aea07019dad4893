#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Codepage.h"
#include "platform/Files.h"
#include "tools/skin/DebianNames.h"
#include "tools/skin/Package.h"
#include "tools/skin/SkinTool.h"
#include "unit/support/SkinFixture.h"
#include "unit/support/TempDir.h"
#include "unit/support/ZipBuilder.h"

namespace mc::tool {
namespace {

// What a skin's texts become in a package: nothing can name a path out of the staging folder,
// start a second control field or pass for an epoch or revision.
TEST(PackageNames, SkinTextsFoldToNamesAndFieldsThatCanBeNothingElse) {
  const std::vector<std::pair<std::string, std::string>> names = {
      {"My Game!", "my-game"},
      {"苍穹之城", ""},
      {"苍穹之城 2", ""},  // one character is too short a name
      {"传奇Online", "online"},
      {"../../etc/cron.d/x", "etc-cron.d-x"},
      {"Game\nPackage: evil", "game-package-evil"},
      {"--Q_Q--", "q-q"},
      {".hidden+", "hidden"},
      {std::string(80, 'a'), std::string(64, 'a')},
  };
  for (const auto& [text, expected] : names) {
    EXPECT_EQ(FoldPackageName(text), expected) << text;
    if (!expected.empty()) {
      EXPECT_TRUE(IsPackageName(expected));
    }
  }
  for (const char* bad : {"", "My", "a/b", "-ab", "ab-", "a", "ab c"}) EXPECT_FALSE(IsPackageName(bad)) << bad;

  const std::vector<std::pair<std::string, std::optional<std::string>>> versions = {
      {"1.34", "1.34"},
      {" 1.35 ", "1.35"},
      {"2.0~beta1", "2.0~beta1"},
      {"v1.0", std::nullopt},
      {"1.0-1", std::nullopt},
      {"1:2.0", std::nullopt},
      {"1.34\nDepends: evil", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, expected] : versions) EXPECT_EQ(PackageVersion(text), expected) << text;

  EXPECT_EQ(SingleLine(" 苍穹\n之城\r\n Description:\tx "), "苍穹 之城 Description: x");
  EXPECT_TRUE(IsMaintainerField("Game Operator <ops@example.com>"));
  for (const char* bad : {"ops@example.com", "<ops@example.com>", "Ops <no-at>", "Ops <a@b>\nX: y", "Ops <a@b> x"})
    EXPECT_FALSE(IsMaintainerField(bad)) << bad;
  EXPECT_EQ(WindowClassOfProgram("cangqiong"), "Cangqiong");
  EXPECT_EQ(WindowClassOfProgram("0ad"), "0ad");
}

TEST(PackageNames, TheArchitectureIsTheImagesMachine) {
  const auto self = ReadWholeFile("/proc/self/exe");
  ASSERT_TRUE(self);
#if defined(__x86_64__)
  EXPECT_EQ(ArchitectureOfElf(*self), "amd64");
#elif defined(__aarch64__)
  EXPECT_EQ(ArchitectureOfElf(*self), "arm64");
#endif
  EXPECT_EQ(ArchitectureOfElf("MZ" + std::string(64, '\0')), std::nullopt);
  EXPECT_EQ(ArchitectureOfElf("\x7f"
                              "ELF"),
            std::nullopt);
}

// A client that cannot become a package is refused before anything is made, with the reason,
// and the output folder holds nothing afterwards.
TEST(PackageNames, AClientThatCannotBecomeAPackageIsRefusedAndLeavesNothing) {
  test::TempDir dir;
  const auto skin = [&](const std::string& global) {
    return dir.Write(
        "skin.zip",
        test::MakeZip(test::SkinEntries(Utf8ToGbk("[global]\nlinkCount=7\n" + global + "[link5]\ntype=4\n"))));
  };
  struct Case {
    std::string global;
    std::string name;        // --name
    std::string maintainer;  // --maintainer
    std::string reason;      // a part of the error
  };
  const std::vector<Case> cases = {
      {"shortcutName=苍穹之城\nversion=1.34\n", "", "", "gives a package name"},
      {"shortcutName=game\nversion=v2\n", "", "", "is not a package version"},
      {"shortcutName=game\nversion=1.34\n", "../x", "", "is not a package name"},
      {"shortcutName=game\nversion=1.34\n", "", "Ops\n<a@b>", "is not of the form"},
  };
  for (const Case& c : cases) {
    std::string error;
    // The file name folds to nothing either, so only --name or the skin can name the package.
    ASSERT_TRUE(Attach("/proc/self/exe", skin(c.global), dir / "苍穹", &error)) << error;
    PackageResult result;
    EXPECT_FALSE(MakePackages(dir / "苍穹", dir / "out", {c.name, c.maintainer}, &result, &error)) << c.global;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_TRUE(!std::filesystem::exists(dir / "out") || std::filesystem::is_empty(dir / "out")) << c.global;
  }
  std::string error;
  PackageResult result;
  EXPECT_FALSE(MakePackages(skin("shortcutName=game\nversion=1.34\n"), dir / "out", {}, &result, &error));
  EXPECT_NE(error.find("not a branded client"), std::string::npos) << error;
}

}  // namespace
}  // namespace mc::tool
