/*
 * Covers how a version is read from a file, split into numbers and compared, and how the program's
 * answer to its version option is built and recognised. Tables of cases drive the pure functions;
 * reading the first line uses real files in a temporary folder.
 */
#include <gtest/gtest.h>

#include "platform/Files.h"
#include "unit/support/TempDir.h"
#include "update/Version.h"
#include "update/VersionOption.h"

namespace mc {
namespace {

TEST(Version, NewerOnlyByMajorThenMinor) {
  struct Case {
    std::string server, local;
    bool newer;
  };
  // Missing pieces count as 0, so 1.0 is not newer than 1, while 0.9 is newer than an empty
  // version.
  const std::vector<Case> cases = {
      {"1.35", "1.34", true},   {"1.34", "1.34", false},    {"2.0", "1.34", true},
      {"1.4", "1.34", false},  // minor 4 is less than 34
      {"1.35.7", "1.34", true}, {"1.35beta", "1.34", true}, {"", "1.34", false},
      {"1.0", "1", false},      {"1.1", "1", true},         {"0.9", "", true},
      {"1..35", "1.34", true},  // empty pieces are skipped
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsNewerVersion(ParseVersion(c.server), ParseVersion(c.local)), c.newer) << c.server << " vs " << c.local;
  }
}

TEST(Version, PiecesAreReadTheWayAtoiReadsThem) {
  struct Case {
    std::string text;
    int major, minor;
  };
  // Text without leading digits reads as 0, as v2 does, and a number too large for an int stops at
  // 2147483647.
  const std::vector<Case> cases = {
      {"1.34", 1, 34},
      {"1", 1, 0},
      {".5.", 5, 0},
      {" 3.x", 3, 0},
      {"-1.+2", -1, 2},
      {"v2.3", 0, 3},
      {"99999999999.1", 2147483647, 1},
  };
  for (const Case& c : cases) {
    const VersionNumber v = ParseVersion(c.text);
    EXPECT_EQ(v.major, c.major) << c.text;
    EXPECT_EQ(v.minor, c.minor) << c.text;
  }
}

TEST(Version, TheFirstLineIsCutAtItsEndAndAt126Bytes) {
  test::TempDir dir;
  // A NUL byte ends the line too; the explicit length 5 keeps the 9 behind it in the test content.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"1.35\r\n1.99\r\n", "1.35"},
      {"2.0\nrest", "2.0"},
      {"", ""},
      {"\r\n", ""},
      {std::string(200, '7'), std::string(126, '7')},
      {std::string("1.3\0"
                   "9",
                   5),
       "1.3"},
  };
  for (const auto& [content, line] : cases) {
    const std::string path = dir.Write("version.txt", content);
    EXPECT_EQ(ReadVersionLine(path), std::optional<std::string>(line)) << content;
  }
  // A missing file gives nothing, which callers can tell from the empty line of an empty file.
  EXPECT_EQ(ReadVersionLine(dir / "missing.txt"), std::nullopt);
}

TEST(VersionOption, TheAnswerIsTheProgramsNameAndItsVersion) {
  EXPECT_EQ(VersionAnswer("1.35"), "microclient 1.35");
  EXPECT_EQ(VersionOfAnswer(VersionAnswer("1.35 beta")), "1.35 beta");
  for (const char* other : {"true (GNU coreutils) 9.1", "microclient", "Microclient 1.35", ""}) {
    EXPECT_EQ(VersionOfAnswer(other), std::nullopt) << other;
  }
}

TEST(VersionOption, OnlyTheOptionAloneIsAnswered) {
  // These arrays have no closing null pointer, so argc alone must bound what is read.
  const std::vector<std::vector<const char*>> others = {
      {"game"}, {"game", "--version", "x"}, {"game", "-version"}, {"game", "--versionx"}, {"game", "x", "--version"}};
  for (const auto& argv : others) {
    EXPECT_EQ(AnswerVersionOptionIfAsked(static_cast<int>(argv.size()), argv.data()), std::nullopt) << argv.size();
  }
}

}  // namespace
}  // namespace mc
