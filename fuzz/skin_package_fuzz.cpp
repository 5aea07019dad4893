// Fuzz target for the skin package reader, fed as a branded client: the bytes are an
// executable with an archive appended (or a bare archive). It finds the image end, opens the
// archive in place, lists it, reads every entry and decodes the pictures, as the client and
// the skin tool do, then runs the tool's check over it. Besides the sanitizers' own checks it
// holds every run to what the reader promises:
// - an appended package begins inside the file;
// - an entry read is exactly as long as the directory says, and never longer than the bound;
// - a decoded picture is charged to the budget, which is never overrun.

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <set>
#include <streambuf>

#include "skin/ImageEnd.h"
#include "skin/PictureBudget.h"
#include "skin/SkinImages.h"
#include "skin/ZipArchive.h"
#include "tools/skin/SkinTool.h"

namespace {

[[noreturn]] void Fail() { __builtin_trap(); }

// The check's report goes nowhere.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
};

// Entries of up to 64 MiB each, pointing at the same few compressed bytes, could keep one
// input busy for minutes; a real package holds a few MiB in all.
constexpr uint64_t kMaxBytesPerInput = 256ull * 1024 * 1024;

bool EndsWith(const std::string& name, const std::string& suffix) {
  return name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using Kind = mc::PackageLocation::Kind;
  const mc::PackageLocation location = mc::LocatePackage(data, size);
  if (location.kind == Kind::kNothingAppended || location.kind == Kind::kDamagedImage) return 0;
  const size_t start = location.kind == Kind::kAppended ? location.start : 0;
  if (location.kind == Kind::kAppended && start >= size) Fail();

  mc::tool::OpenedSkin skin;
  skin.archive = mc::ZipArchive::OpenMemory(data + start, size - start);
  if (!skin.archive) return 0;
  skin.appended = location.kind == Kind::kAppended;

  mc::PictureBudget budget;
  uint64_t bytesRead = 0;
  std::set<std::string> names;
  if (const auto entries = skin.archive->List()) {
    for (const auto& entry : *entries) {
      if (bytesRead > kMaxBytesPerInput) break;
      // Of two entries of one name the first is found, whose size may differ from this one's.
      const bool first = names.insert(entry.name).second;
      const auto bytes = skin.archive->Read(entry.name);
      if (!bytes) continue;
      bytesRead += bytes->size();
      if (bytes->size() > mc::ZipArchive::kMaxEntrySize || (first && bytes->size() != entry.uncompressedSize)) Fail();
      if (!EndsWith(entry.name, ".png")) continue;
      const uint64_t spentBefore = budget.Spent();
      const auto picture = mc::DecodeSkinPicture(entry.name, *bytes, budget);
      if (budget.Spent() > mc::PictureBudget::kMaxPixels) Fail();
      if (picture && budget.Spent() - spentBefore > uint64_t(picture->Width()) * uint64_t(picture->Height())) Fail();
    }
  }

  NullBuffer nowhere;
  std::ostream out(&nowhere);
  mc::tool::Check(skin, out);
  return 0;
}
