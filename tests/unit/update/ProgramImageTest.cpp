/*
 * Checks which files are accepted as a replacement for the running program, using the test's own
 * executable as the reference. Rejected candidates are mostly that same image with a header byte
 * changed, so each shows one field being compared.
 */
#include <gtest/gtest.h>

#include "platform/Files.h"
#include "platform/ProgramImage.h"
#include "unit/support/TempDir.h"

namespace mc {
namespace {

// The test program itself is an executable image of this machine.
std::string ThisProgram() { return ReadWholeFile("/proc/self/exe").value_or(""); }

std::string Patched(std::string image, size_t at, char value) {
  image[at] = value;
  return image;
}

TEST(ProgramImage, OnlyAProgramForThisMachineCanReplaceTheRunningOne) {
  test::TempDir dir;
  const std::string running = dir.Write("running", ThisProgram());
  // Stops here if the program could not be read, since the cases below index into its header.
  ASSERT_GT(ThisProgram().size(), 64u);
  // Flipping the lowest bit of the machine field always gives a different machine, whatever this
  // one is.
  const char otherMachine = static_cast<char>(ThisProgram()[18] ^ 0x01);
  // Byte 4 holds the ELF class, 1 for 32-bit and 2 for 64-bit; this picks the other one.
  const char otherWordSize = static_cast<char>(ThisProgram()[4] == 2 ? 1 : 2);
  const std::vector<std::pair<std::string, bool>> cases = {
      {ThisProgram(), true},
      {ThisProgram().substr(0, 64), true},  // the header decides; the skin may follow it
      {"", false},
      {"<html><body>502 Bad Gateway</body></html>", false},
      {"\x7f"
       "ELF",
       false},
      {Patched(ThisProgram(), 16, 1), false},  // an object file
      {Patched(ThisProgram(), 18, otherMachine), false},
      {Patched(ThisProgram(), 4, otherWordSize), false},
      {"MZ" + ThisProgram().substr(2), false},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const std::string candidate = dir.Write("candidate" + std::to_string(i), cases[i].first);
    EXPECT_EQ(IsExecutableImageLike(candidate, running), cases[i].second) << "case " << i;
  }
  // Without a running image to compare with, even a good candidate is refused.
  EXPECT_FALSE(IsExecutableImageLike(running, dir / "missing"));
}

}  // namespace
}  // namespace mc
