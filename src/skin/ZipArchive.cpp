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

// The end record: its signature, and its size without the comment.
constexpr uint8_t kEndSignature[4] = {'P', 'K', 5, 6};
constexpr size_t kEndRecordSize = 22;
// minizip looks for the end record's signature in this many bytes at the block's end.
constexpr size_t kEndSearchSpan = 0xffff;

// minizip takes the last end-record signature it finds as the end record even when the block
// ends inside the record, and reads the missing fields as it likes: an archive cut by a few
// bytes opens as one without entries. The record that minizip will choose must be whole.
bool EndRecordIsWhole(const uint8_t* data, size_t size) {
  if (size < sizeof kEndSignature) return false;
  const size_t lowest = size > kEndSearchSpan ? size - kEndSearchSpan : 0;
  for (size_t at = size - sizeof kEndSignature + 1; at-- > lowest;) {
    if (std::memcmp(data + at, kEndSignature, sizeof kEndSignature) == 0) return size - at >= kEndRecordSize;
  }
  return false;
}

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
    case ZLIB_FILEFUNC_SEEK_SET:
      base = 0;
      break;
    case ZLIB_FILEFUNC_SEEK_CUR:
      base = s->position;
      break;
    case ZLIB_FILEFUNC_SEEK_END:
      base = s->size;
      break;
    default:
      return -1;
  }
  if (offset > s->size || base > s->size - offset) return -1;
  s->position = base + offset;
  return 0;
}

int ZCALLBACK MemClose(voidpf, voidpf) { return 0; }
int ZCALLBACK MemError(voidpf, voidpf) { return 0; }

// The entry's whole name; names are up to 65535 bytes long and may hold any byte.
bool CurrentName(unzFile handle, std::string& name) {
  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(handle, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
  name.assign(info.size_filename + 1, '\0');
  if (unzGetCurrentFileInfo64(handle, &info, name.data(), name.size(), nullptr, 0, nullptr, 0) != UNZ_OK) return false;
  name.resize(info.size_filename);
  return true;
}

// Makes the first entry named exactly `name` the current one. minizip's own search compares
// names as C strings cut at 255 bytes, so "a\0x" would find "a", and "a" the entry "a\0x".
// Starting from the first entry also clears the state a failed step through the directory
// leaves behind (a damaged entry met by List or an earlier search).
bool LocateExactly(unzFile handle, const std::string& name) {
  std::string current;
  for (int rc = unzGoToFirstFile(handle); rc == UNZ_OK; rc = unzGoToNextFile(handle)) {
    if (!CurrentName(handle, current)) return false;
    if (current == name) return true;
  }
  return false;
}

}  // namespace

ZipArchive::ZipArchive(void* handle, std::unique_ptr<MemoryStream> stream)
    : handle_(handle), stream_(std::move(stream)) {}

ZipArchive::~ZipArchive() { unzClose(handle_); }

std::unique_ptr<ZipArchive> ZipArchive::OpenMemory(const uint8_t* data, size_t size) {
  if (data == nullptr || !EndRecordIsWhole(data, size)) return nullptr;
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
  // minizip opens an end record whose directory offset leads nowhere as an archive without
  // entries; only the step to its first entry tells. Such an archive is no archive.
  const int first = unzGoToFirstFile(handle);
  if (first != UNZ_OK && first != UNZ_END_OF_LIST_OF_FILE) {
    unzClose(handle);
    return nullptr;
  }
  return std::unique_ptr<ZipArchive>(new ZipArchive(handle, std::move(stream)));
}

std::unique_ptr<ZipArchive> ZipArchive::OpenFile(const std::string& path) {
  if (path.empty()) return nullptr;
  auto file = MappedFile::Open(path, nullptr);
  if (!file) return nullptr;
  auto archive = OpenMemory(file->Data(), file->Size());
  if (archive) archive->file_ = std::move(file);
  return archive;
}

std::optional<std::vector<uint8_t>> ZipArchive::Read(const std::string& name, ReadError* error) const {
  auto fail = [error](ReadError e) -> std::optional<std::vector<uint8_t>> {
    if (error != nullptr) *error = e;
    return std::nullopt;
  };
  if (!LocateExactly(handle_, name)) return fail(ReadError::kNotFound);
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

std::optional<std::vector<ZipArchive::Entry>> ZipArchive::List() const {
  std::vector<Entry> entries;
  int rc = unzGoToFirstFile(handle_);
  for (; rc == UNZ_OK; rc = unzGoToNextFile(handle_)) {
    std::string name;
    if (!CurrentName(handle_, name)) return std::nullopt;
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(handle_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return std::nullopt;
    entries.push_back(
        {std::move(name), info.compressed_size, info.uncompressed_size, static_cast<int>(info.compression_method)});
  }
  if (rc != UNZ_END_OF_LIST_OF_FILE) return std::nullopt;
  return entries;
}

}  // namespace mc
