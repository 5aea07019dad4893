#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace mc {

// A whole file mapped read-only. The view stays valid as long as the object lives.
class MappedFile {
 public:
  enum class Error { kNone, kCannotOpen, kCannotMap };

  virtual ~MappedFile() = default;
  virtual const uint8_t* Data() const = 0;
  virtual size_t Size() const = 0;
  // Lets the system take back the pages read so far; they stay valid, and a later read fetches
  // them again from the file. Reading a few pictures out of a large file would otherwise keep
  // every page they touched in the process for the rest of the run.
  virtual void ReleaseResidentPages() const {}

  // Maps the file at `path`. On failure returns null and says which step failed.
  static std::unique_ptr<MappedFile> Open(const std::string& path, Error* error);
};

}  // namespace mc
