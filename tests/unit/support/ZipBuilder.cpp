/*
 * Produces archives and program images as byte strings for tests. Archives go through minizip and
 * a temporary file; the finders then scan the resulting bytes for a record's signature and name,
 * and the PE image is written field by field into a zeroed string.
 */
#include "unit/support/ZipBuilder.h"

#include <minizip/zip.h>

#include <stdexcept>

#include "platform/Files.h"
#include "unit/support/TempDir.h"

namespace mc::test {

std::string MakeZip(const std::vector<std::pair<std::string, std::string>>& entries) {
  TempDir dir;
  const std::string path = dir / "archive.zip";
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (zip == nullptr) throw std::runtime_error("zipOpen failed");
  for (const auto& [name, bytes] : entries) {
    zip_fileinfo info{};
    zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0);
    zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size()));
    zipCloseFileInZip(zip);
  }
  // Closing writes the central directory, so the file must not be read before this. The bytes are
  // copied out before `dir` is destroyed and removes it.
  zipClose(zip, nullptr);
  return *ReadWholeFile(path);
}

namespace {
size_t FindRecord(const std::string& zip, const std::string& signature, size_t nameAt, const std::string& name) {
  // Compressed data may happen to contain the signature, so a hit counts only when the name
  // follows at its offset. The comparison covers name.size() bytes, so a longer name with the same
  // beginning matches too.
  for (size_t at = zip.find(signature); at != std::string::npos; at = zip.find(signature, at + 1)) {
    if (zip.compare(at + nameAt, name.size(), name) == 0) return at;
  }
  throw std::runtime_error("record not found: " + name);
}
}  // namespace

size_t FindLocalHeader(const std::string& zip, const std::string& name) {
  // A local header has 30 fixed bytes before the name, a central one 46.
  return FindRecord(zip, std::string("PK\x03\x04", 4), 30, name);
}

size_t FindCentralHeader(const std::string& zip, const std::string& name) {
  return FindRecord(zip, std::string("PK\x01\x02", 4), 46, name);
}

std::string MakePeImage(size_t bodySize) {
  std::string image(bodySize, '\0');
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) image[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
  };
  auto put16 = [&](size_t at, uint16_t v) {
    image[at] = static_cast<char>(v & 0xff);
    image[at + 1] = static_cast<char>(v >> 8);
  };
  image[0] = 'M';
  image[1] = 'Z';
  const uint32_t pe = 0x80;
  put32(60, pe);
  put32(pe, 0x00004550);
  put16(pe + 6, 3);     // three sections
  put16(pe + 20, 224);  // a 32-bit optional header
  put16(pe + 24, 0x10b);
  // Section table 248 bytes after the PE header; the last entry decides where the image ends.
  const uint32_t table = pe + 248;
  put32(table + 0 * 40 + 20, 0x400);
  put32(table + 0 * 40 + 16, 0x200);
  put32(table + 1 * 40 + 20, 0x600);
  put32(table + 1 * 40 + 16, 0x200);
  put32(table + 2 * 40 + 20, 0x800);
  // For 4096 bytes the size is 4096 - 2048 = 2048, so the section ends at 4096. bodySize must be
  // at least 0x800, or the unsigned subtraction wraps.
  put32(table + 2 * 40 + 16, static_cast<uint32_t>(bodySize - 0x800));
  return image;
}

}  // namespace mc::test
