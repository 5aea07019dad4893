#pragma once

#include <string>

#include "platform/Files.h"
#include "unit/support/SkinFixture.h"
#include "unit/support/ZipBuilder.h"

namespace mc::test {

// The programs the update tests install and serve: version-answer, a client of nothing but the
// version answer, with the skin a test needs appended.
inline std::string ClientWithoutSkin() { return ReadWholeFile(MC_VERSION_ANSWER).value_or(""); }
inline std::string ClientWithSkin(const Entries& skin) { return ClientWithoutSkin() + MakeZip(skin); }
// A release of the client whose configuration says `version`.
inline std::string Release(const std::string& version) {
  return ClientWithSkin(SkinEntries("[global]\r\nlinkCount=1\r\nversion=" + version + "\r\n[link1]\r\ntype=1\r\n"));
}

}  // namespace mc::test
