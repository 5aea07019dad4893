/*
 * Reads ZIP archives from memory and from a file, and checks which damage stops an archive from
 * opening and which affects a single entry. Most cases start from a well-formed archive and patch
 * bytes at fixed offsets in its local or central headers. OpenMemory decides whether there is an
 * archive at all, List walks the directory, and Read looks up one name and reports why it failed.
 */
#include <gtest/gtest.h>

#include "skin/ZipArchive.h"
#include "unit/support/TempDir.h"
#include "unit/support/ZipBuilder.h"

namespace mc {
namespace {

// The pointer borrows the string's storage, so the string must outlive its use and must not be
// changed meanwhile; the tests keep it in a named variable.
const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }
std::string Str(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// Writes a 32-bit value in ZIP's little-endian order: 0xC0000000 becomes 00 00 00 C0. The four
// bytes from at onward must already exist in the string.
void Put32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

TEST(ZipArchive, ReadsEntriesInPlaceByExactName) {
  const std::string zip = test::MakeZip({{"config/cg.txt", "[global]\nlinkCount=1\n"}, {"config/logo.png", "L"}});
  auto archive = ZipArchive::OpenMemory(Bytes(zip), zip.size());
  ASSERT_TRUE(archive);
  EXPECT_EQ(Str(*archive->Read("config/cg.txt")), "[global]\nlinkCount=1\n");
  ZipArchive::ReadError error{};
  // Names differing in case, in the slash or by a missing folder are not found: there is no
  // fallback to a similar entry.
  for (const char* name : {"config/CG.txt", "config/Logo.png", "cg.txt", "config\\cg.txt"}) {
    EXPECT_FALSE(archive->Read(name, &error)) << name;
    EXPECT_EQ(error, ZipArchive::ReadError::kNotFound) << name;
  }
  ASSERT_EQ(archive->List()->size(), 2u);
  EXPECT_EQ((*archive->List())[1].name, "config/logo.png");
}

TEST(ZipArchive, NamesMatchWholeNotAsCStrings) {
  using namespace std::string_literals;
  const std::string longName = "config/" + std::string(300, 'n') + ".png";
  // The first entry's name holds a NUL: it is neither "a" nor found by it.
  std::string zip = test::MakeZip({{"a?x", "nul"}, {"a", "plain"}, {longName, "long"}});
  // The name follows 30 fixed bytes in the local header and 46 in the central one, and the extra 1
  // reaches the '?'. Replacing a byte keeps the lengths and offsets valid, and both copies of the
  // name must change to agree.
  zip[test::FindLocalHeader(zip, "a?x") + 30 + 1] = '\0';
  zip[test::FindCentralHeader(zip, "a?x") + 46 + 1] = '\0';
  auto archive = ZipArchive::OpenMemory(Bytes(zip), zip.size());
  ASSERT_TRUE(archive);
  EXPECT_EQ(Str(*archive->Read("a")), "plain");
  // The s suffix keeps the name at three bytes; as a C string it would end at the zero and ask for
  // "a".
  EXPECT_EQ(Str(*archive->Read("a\0x"s)), "nul");
  EXPECT_FALSE(archive->Read("a\0y"s));
  EXPECT_EQ(Str(*archive->Read(longName)), "long");
  // The full name has 311 bytes. Its first 255 must not match, as they would if names were
  // compared through a buffer of limited size.
  EXPECT_FALSE(archive->Read(longName.substr(0, 255)));
  EXPECT_EQ((*archive->List())[0].name, "a\0x"s);
}

TEST(ZipArchive, ToleratesTrailingBytesAfterEndRecord) {
  const std::string zip = test::MakeZip({{"a.txt", "alpha"}}) + std::string(9017, '\x5a');
  auto archive = ZipArchive::OpenMemory(Bytes(zip), zip.size());
  ASSERT_TRUE(archive);
  EXPECT_EQ(Str(*archive->Read("a.txt")), "alpha");
}

TEST(ZipArchive, RejectsArchivesThatCannotBeRead) {
  const std::string zip = test::MakeZip({{"a.txt", "alpha"}});
  // The comment length in the end record has 16 bits, so at most 65535 bytes can follow it; 70000
  // puts the record out of reach of a search from the end.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"truncated", zip.substr(0, zip.size() / 2)},
      {"end record beyond 64 KiB of trailing bytes", zip + std::string(70000, '\0')},
      {"not a zip", "just some text"},
  };
  for (const auto& [what, bytes] : cases) EXPECT_FALSE(ZipArchive::OpenMemory(Bytes(bytes), bytes.size())) << what;
  // The end record is 22 bytes; cut anywhere, the archive must not open as one without entries.
  for (size_t cut = 1; cut <= 22; ++cut) {
    const std::string shortened = zip.substr(0, zip.size() - cut);
    EXPECT_FALSE(ZipArchive::OpenMemory(Bytes(shortened), shortened.size())) << "end record less " << cut << " bytes";
  }
  EXPECT_FALSE(ZipArchive::OpenMemory(nullptr, 0));
  EXPECT_FALSE(ZipArchive::OpenFile(""));
}

TEST(ZipArchive, ListFailsOnADirectoryDamagedPartWay) {
  std::string zip = test::MakeZip({{"a.txt", "alpha"}, {"b.txt", "beta"}});
  zip[test::FindCentralHeader(zip, "b.txt")] = 'X';  // the second entry's signature
  auto archive = ZipArchive::OpenMemory(Bytes(zip), zip.size());
  ASSERT_TRUE(archive);
  // The list fails as a whole instead of returning just the entries before the damage, which would
  // look like a complete smaller archive.
  EXPECT_FALSE(archive->List());
  EXPECT_EQ(Str(*archive->Read("a.txt")), "alpha") << "entries before the damage stay readable";
}

TEST(ZipArchive, RefusesCorruptAndOversizedEntries) {
  const std::string text(4000, 'q');
  const std::string zip = test::MakeZip({{"big.txt", text}, {"ok.txt", "fine"}});

  std::string corrupt = zip;  // flip bytes inside the deflate stream
  // The compressed data begins after the 30 fixed bytes and the 7 of "big.txt".
  const size_t data = test::FindLocalHeader(zip, "big.txt") + 30 + 7;
  corrupt[data + 2] ^= 0x55;
  corrupt[data + 3] ^= 0x55;

  std::string huge = zip;  // central directory claims 3 GiB uncompressed
  // Offset 24 of the central header is the uncompressed size. The stream itself stays intact, so
  // the refusal comes from the declared size.
  Put32(huge, test::FindCentralHeader(zip, "big.txt") + 24, 0xC0000000u);

  std::string longer = zip;  // claims fewer bytes than the stream holds
  // The stream yields 4000 bytes against a declared 100, which must count as corrupt rather than
  // give a text cut to 100.
  Put32(longer, test::FindCentralHeader(zip, "big.txt") + 24, 100);

  const std::vector<std::tuple<const char*, std::string, ZipArchive::ReadError>> cases = {
      {"corrupt deflate", corrupt, ZipArchive::ReadError::kCorrupt},
      {"huge declared size", huge, ZipArchive::ReadError::kTooLarge},
      {"stream longer than declared", longer, ZipArchive::ReadError::kCorrupt},
  };
  for (const auto& [what, bytes, expected] : cases) {
    auto archive = ZipArchive::OpenMemory(Bytes(bytes), bytes.size());
    ASSERT_TRUE(archive) << what;
    ZipArchive::ReadError error{};
    EXPECT_FALSE(archive->Read("big.txt", &error)) << what;
    EXPECT_EQ(error, expected) << what;
    EXPECT_EQ(Str(*archive->Read("ok.txt")), "fine") << what << ": other entries stay readable";
  }
}

TEST(ZipArchive, OpensFromFile) {
  test::TempDir dir;
  const std::string path = dir.Write("config.zip", test::MakeZip({{"x", "y"}}));
  auto archive = ZipArchive::OpenFile(path);
  ASSERT_TRUE(archive);
  EXPECT_EQ(Str(*archive->Read("x")), "y");
  EXPECT_FALSE(ZipArchive::OpenFile(dir / "missing.zip"));
}

}  // namespace
}  // namespace mc
