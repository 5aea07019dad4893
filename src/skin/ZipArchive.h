#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/MappedFile.h"

namespace mc {

// A ZIP archive opened for reading with minizip, in place over a block of memory: one the caller
// keeps alive as long as the archive, or a file's own mapping, which the archive keeps.
class ZipArchive {
 public:
  // Entries larger than this are refused: the largest real skin entry is well under 1 MiB.
  static constexpr uint64_t kMaxEntrySize = 64ull * 1024 * 1024;

  struct Entry {
    std::string name;
    uint64_t compressedSize = 0;
    uint64_t uncompressedSize = 0;
    int method = 0;
  };

  enum class ReadError { kNone, kNotFound, kTooLarge, kCorrupt };

  // Null when the bytes hold no end record, or its central directory cannot be read.
  static std::unique_ptr<ZipArchive> OpenMemory(const uint8_t* data, size_t size);
  // The same over the mapping of a regular file; a FIFO or device is refused without waiting.
  static std::unique_ptr<ZipArchive> OpenFile(const std::string& path);
  ~ZipArchive();

  // Locates `name` (exact, case-sensitive) and inflates it into a buffer of exactly its size.
  std::optional<std::vector<uint8_t>> Read(const std::string& name, ReadError* error = nullptr) const;
  // Every entry, in the order of the central directory; empty when the directory cannot be
  // read to its end (a damaged archive, not one without entries).
  std::optional<std::vector<Entry>> List() const;

  // The in-memory source of an archive opened over a block; opaque to callers.
  struct MemoryStream;

 private:
  ZipArchive(void* handle, std::unique_ptr<MemoryStream> stream);
  void* handle_;
  std::unique_ptr<MemoryStream> stream_;
  std::unique_ptr<MappedFile> file_;  // the mapping read from, when opened from a file
};

}  // namespace mc
