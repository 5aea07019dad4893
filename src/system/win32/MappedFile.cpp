// Read-only mapping of a whole file with a file-mapping object; shared by every backend.
#include "platform/MappedFile.h"

#include <windows.h>

#include "system/win32/WideText.h"

#include "system/EmptyMappedFile.h"

namespace mc {
namespace {

class Win32MappedFile final : public MappedFile {
 public:
  Win32MappedFile(const void* view, size_t size) : view_(view), size_(size) {}
  ~Win32MappedFile() override { UnmapViewOfFile(view_); }
  const uint8_t* Data() const override { return static_cast<const uint8_t*>(view_); }
  size_t Size() const override { return size_; }
  // Unlocking pages that are not locked takes them out of the working set: a read-only view
  // loses nothing, and a later read brings them back from the file.
  void ReleaseResidentPages() const override { VirtualUnlock(const_cast<void*>(view_), size_); }

 private:
  const void* view_;
  size_t size_;
};

}  // namespace

std::unique_ptr<MappedFile> MappedFile::Open(const std::string& path, Error* error) {
  auto fail = [error](Error e) -> std::unique_ptr<MappedFile> {
    if (error != nullptr) *error = e;
    return nullptr;
  };
  HANDLE file = CreateFileW(win32::Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return fail(Error::kCannotOpen);
  // Only a file on a disk maps: a pipe or a device does not.
  LARGE_INTEGER size{};
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size) || size.QuadPart < 0 ||
      static_cast<unsigned long long>(size.QuadPart) > SIZE_MAX) {
    CloseHandle(file);
    return fail(Error::kCannotMap);
  }
  if (size.QuadPart == 0) {
    CloseHandle(file);
    if (error != nullptr) *error = Error::kNone;
    return std::make_unique<EmptyMappedFile>();
  }
  HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  CloseHandle(file);  // the mapping keeps the file open
  if (mapping == nullptr) return fail(Error::kCannotMap);
  const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  CloseHandle(mapping);  // the view keeps the mapping
  if (view == nullptr) return fail(Error::kCannotMap);
  if (error != nullptr) *error = Error::kNone;
  return std::make_unique<Win32MappedFile>(view, static_cast<size_t>(size.QuadPart));
}

}  // namespace mc
