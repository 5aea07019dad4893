#include "skin/ZipArchive.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cstring>

namespace mc {

// minizip reads through a table of I/O functions; these serve it from a block of memory, so
// the archive is read in place and never copied.
struct ZipArchive::MemoryStream {
  const uint8_t* data = nullptr;
  uint64_t size = 0;
  uint64_t position = 0;
};

namespace {


voidpf ZCALLBACK MemOpen(voidpf, const void* filename, int mode) {
  if ((mode & ZLIB_FILEFUNC_MODE_WRITE) != 0) return nullptr;
  return const_cast<void*>(filename);
}

uLong ZCALLBACK MemRead(voidpf, voidpf stream, void* buf, uLong size) {
  auto* s = static_cast<ZipArchive::MemoryStream*>(stream);
  const uint64_t left = s->position < s->size ? s->size - s->position : 0;
  const uint64_t n = std::min<uint64_t>(size, left);
  if (n > 0) std::memcpy(buf, s->data + s->position, n);
  s->position += n;
  return static_cast<uLong>(n);
}

uLong ZCALLBACK MemWrite(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK MemTell(voidpf, voidpf stream) { return static_cast<ZipArchive::MemoryStream*>(stream)->position; }

long ZCALLBACK MemSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* s = static_cast<ZipArchive::MemoryStream*>(stream);
  uint64_t base = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = s->position; break;
    case ZLIB_FILEFUNC_SEEK_END: base = s->size; break;
    default: return -1;
  }
  if (offset > s->size || base > s->size - offset) return -1;
  s->position = base + offset;
  return 0;
}

int ZCALLBACK MemClose(voidpf, voidpf) { return 0; }
int ZCALLBACK MemError(voidpf, voidpf) { return 0; }

}  // namespace

ZipArchive::ZipArchive(void* handle, std::unique_ptr<MemoryStream> stream)
    : handle_(handle), stream_(std::move(stream)) {}

ZipArchive::~ZipArchive() { unzClose(handle_); }

std::unique_ptr<ZipArchive> ZipArchive::OpenMemory(const uint8_t* data, size_t size) {
  if (data == nullptr || size == 0) return nullptr;
  auto stream = std::make_unique<MemoryStream>();
  stream->data = data;
  stream->size = size;
  zlib_filefunc64_def functions{};
  functions.zopen64_file = MemOpen;
  functions.zread_file = MemRead;
  functions.zwrite_file = MemWrite;
  functions.ztell64_file = MemTell;
  functions.zseek64_file = MemSeek;
  functions.zclose_file = MemClose;
  functions.zerror_file = MemError;
  functions.opaque = nullptr;
  unzFile handle = unzOpen2_64(stream.get(), &functions);
  if (handle == nullptr) return nullptr;
  return std::unique_ptr<ZipArchive>(new ZipArchive(handle, std::move(stream)));
}

std::unique_ptr<ZipArchive> ZipArchive::OpenFile(const std::string& path) {
  if (path.empty()) return nullptr;
  unzFile handle = unzOpen64(path.c_str());
  if (handle == nullptr) return nullptr;
  return std::unique_ptr<ZipArchive>(new ZipArchive(handle, nullptr));
}

std::optional<std::vector<uint8_t>> ZipArchive::Read(const std::string& name, ReadError* error) const {
  auto fail = [error](ReadError e) -> std::optional<std::vector<uint8_t>> {
    if (error != nullptr) *error = e;
    return std::nullopt;
  };
  constexpr int kCaseSensitive = 1;
  if (unzLocateFile(handle_, name.c_str(), kCaseSensitive) != UNZ_OK) return fail(ReadError::kNotFound);
  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(handle_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
    return fail(ReadError::kCorrupt);
  if (info.uncompressed_size > kMaxEntrySize) return fail(ReadError::kTooLarge);
  if ((info.flag & 1u) != 0) return fail(ReadError::kCorrupt);  // encrypted: we hold no password
  if (unzOpenCurrentFile(handle_) != UNZ_OK) return fail(ReadError::kCorrupt);
  std::vector<uint8_t> buffer(static_cast<size_t>(info.uncompressed_size));
  size_t done = 0;
  bool ok = true;
  while (done < buffer.size()) {
    const unsigned chunk = static_cast<unsigned>(std::min<size_t>(buffer.size() - done, 1u << 30));
    const int n = unzReadCurrentFile(handle_, buffer.data() + done, chunk);
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  // A stream longer than its declared size is as corrupt as a short one.
  if (ok) {
    uint8_t probe = 0;
    if (unzReadCurrentFile(handle_, &probe, 1) != 0) ok = false;
  }
  // Closing checks the CRC once the whole entry has been read.
  if (unzCloseCurrentFile(handle_) != UNZ_OK) ok = false;
  if (!ok) return fail(ReadError::kCorrupt);
  if (error != nullptr) *error = ReadError::kNone;
  return buffer;
}

std::vector<ZipArchive::Entry> ZipArchive::List() const {
  std::vector<Entry> entries;
  for (int rc = unzGoToFirstFile(handle_); rc == UNZ_OK; rc = unzGoToNextFile(handle_)) {
    unz_file_info64 info{};
    char name[1024];
    if (unzGetCurrentFileInfo64(handle_, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) break;
    entries.push_back({std::string(name, std::min<size_t>(info.size_filename, sizeof name - 1)),
                       info.compressed_size, info.uncompressed_size, static_cast<int>(info.compression_method)});
  }
  return entries;
}

}  // namespace mc
