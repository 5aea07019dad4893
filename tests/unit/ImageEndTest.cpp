#include <gtest/gtest.h>

#include "platform/Files.h"
#include "platform/Platform.h"
#include "skin/ImageEnd.h"
#include "unit/support/ZipBuilder.h"

namespace mc {
namespace {

const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

TEST(ImageEnd, PeEndsAfterLastSectionTableEntry) {
  std::string image = test::MakePeImage(4096);
  EXPECT_EQ(FindImageEnd(Bytes(image), image.size()), 4096u);
  image += "appended skin";
  EXPECT_EQ(FindImageEnd(Bytes(image), image.size()), 4096u);
}

TEST(ImageEnd, ElfEndsAtFurthestTableOrSection) {
  // This test program is an ELF file with nothing appended: its image is the whole file.
  const auto self = ReadWholeFile("/proc/self/exe");
  ASSERT_TRUE(self);
  EXPECT_EQ(FindElfImageEnd(Bytes(*self), self->size()), self->size());
  const std::string branded = *self + std::string(9017, 'x');
  EXPECT_EQ(FindImageEnd(Bytes(branded), branded.size()), self->size());
}

TEST(ImageEnd, BrokenHeadersAreNotImages) {
  std::string pe = test::MakePeImage(4096);
  std::string peTableOutside = pe;
  peTableOutside[60] = '\xf0';  // PE header offset far past the end
  peTableOutside[61] = '\xff';
  std::string peSectionPastEnd = pe.substr(0, 3000);  // last section claims bytes that are not there
  const std::string self = ReadWholeFile(Platform::RunningProgramPath()).value_or("");
  std::string selfCut = self.substr(0, self.size() / 2);  // ELF section headers, PE symbols are at the end
  const std::vector<std::pair<const char*, std::string>> cases = {{"empty", ""},
                                                                  {"text", "hello, not an executable"},
                                                                  {"pe table outside", peTableOutside},
                                                                  {"pe section past end", peSectionPastEnd},
                                                                  {"this program cut in half", selfCut},
                                                                  {"elf magic only",
                                                                   "\x7f"
                                                                   "ELF"}};
  for (const auto& [what, bytes] : cases) EXPECT_FALSE(FindImageEnd(Bytes(bytes), bytes.size())) << what;
}

}  // namespace
}  // namespace mc
