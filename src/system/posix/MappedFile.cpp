// Read-only mapping of a whole file with mmap; shared by every backend.
#include "platform/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "system/EmptyMappedFile.h"

namespace mc {
namespace {

class PosixMappedFile final : public MappedFile {
 public:
  PosixMappedFile(void* view, size_t size) : view_(view), size_(size) {}
  ~PosixMappedFile() override {
    if (view_ != nullptr) munmap(view_, size_);
  }
  const uint8_t* Data() const override { return static_cast<const uint8_t*>(view_); }
  size_t Size() const override { return size_; }
  // A private mapping that is never written: dropping its pages loses nothing.
  void ReleaseResidentPages() const override { madvise(view_, size_, MADV_DONTNEED); }

 private:
  void* view_;
  size_t size_;
};

}  // namespace

std::unique_ptr<MappedFile> MappedFile::Open(const std::string& path, Error* error) {
  auto fail = [error](Error e) -> std::unique_ptr<MappedFile> {
    if (error != nullptr) *error = e;
    return nullptr;
  };
  // Non-blocking, so that a FIFO does not hold open() until a writer comes; only a regular
  // file is mapped, and it is set back to blocking before use.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fail(Error::kCannotOpen);
  struct stat st {};
  const int flags = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return fail(Error::kCannotMap);
  }
  if (error != nullptr) *error = Error::kNone;
  if (st.st_size == 0) {
    ::close(fd);
    return std::make_unique<EmptyMappedFile>();
  }
  const size_t size = static_cast<size_t>(st.st_size);
  void* view = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);  // the mapping keeps the file open
  if (view == MAP_FAILED) return fail(Error::kCannotMap);
  return std::make_unique<PosixMappedFile>(view, size);
}

}  // namespace mc
