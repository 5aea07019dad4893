#include "skin/ImageEnd.h"

#include <algorithm>
#include <cstring>

namespace mc {
namespace {

// A word of the ELF header's class: 64 bits in ELF64 files, 32 bits in ELF32 files.
std::optional<uint64_t> ReadWord(const uint8_t* data, size_t size, uint64_t offset, bool is64);

template <typename T>
std::optional<T> ReadLe(const uint8_t* data, size_t size, uint64_t offset) {
  if (offset > size || size - offset < sizeof(T)) return std::nullopt;
  T value = 0;
  for (size_t i = 0; i < sizeof(T); ++i) value |= static_cast<T>(static_cast<T>(data[offset + i]) << (8 * i));
  return value;
}

// The PE layout: the PE header's offset at 60; in the file header after the signature, the
// section count (at 6), the COFF symbol table's pointer and count (at 12 and 16) and the
// optional header's size (at 20); the section table after the optional header, 40-byte entries
// with the raw size at 16 and the raw pointer at 20. The image ends where its last section ends
// as the loader lays it out (248 bytes after the PE header for a 32-bit image), or after the
// symbol and string tables that an unstripped image carries behind its sections.
constexpr uint64_t kPeHeaderOffsetAt = 60;
constexpr uint64_t kSectionCountAt = 6;
constexpr uint64_t kSymbolTablePointerAt = 12;
constexpr uint64_t kSymbolCountAt = 16;
constexpr uint64_t kOptionalHeaderSizeAt = 20;
constexpr uint64_t kFileHeaderEnd = 24;
constexpr uint64_t kSymbolSize = 18;
constexpr uint64_t kSectionEntrySize = 40;
constexpr uint64_t kRawSizeAt = 16;
constexpr uint64_t kRawPointerAt = 20;

std::optional<uint64_t> ReadWord(const uint8_t* data, size_t size, uint64_t offset, bool is64) {
  if (is64) return ReadLe<uint64_t>(data, size, offset);
  if (auto v = ReadLe<uint32_t>(data, size, offset)) return uint64_t{*v};
  return std::nullopt;
}

}  // namespace

std::optional<size_t> FindPeImageEnd(const uint8_t* data, size_t size) {
  if (size < 64 || data[0] != 'M' || data[1] != 'Z') return std::nullopt;
  const auto peOffset = ReadLe<uint32_t>(data, size, kPeHeaderOffsetAt);
  if (!peOffset) return std::nullopt;
  const auto signature = ReadLe<uint32_t>(data, size, *peOffset);
  if (!signature || *signature != 0x00004550u) return std::nullopt;  // "PE\0\0"
  const uint64_t header = *peOffset;
  const auto count = ReadLe<uint16_t>(data, size, header + kSectionCountAt);
  const auto optionalSize = ReadLe<uint16_t>(data, size, header + kOptionalHeaderSizeAt);
  if (!count || *count == 0 || !optionalSize) return std::nullopt;
  const uint64_t last = header + kFileHeaderEnd + *optionalSize + (uint64_t{*count} - 1) * kSectionEntrySize;
  const auto rawSize = ReadLe<uint32_t>(data, size, last + kRawSizeAt);
  const auto rawPointer = ReadLe<uint32_t>(data, size, last + kRawPointerAt);
  if (!rawSize || !rawPointer) return std::nullopt;
  uint64_t end = uint64_t{*rawPointer} + *rawSize;
  const auto symbols = ReadLe<uint32_t>(data, size, header + kSymbolTablePointerAt);
  const auto symbolCount = ReadLe<uint32_t>(data, size, header + kSymbolCountAt);
  if (symbols && symbolCount && *symbols != 0 && *symbols >= end) {
    // The string table follows the symbols; its first four bytes are its whole size.
    const uint64_t strings = uint64_t{*symbols} + uint64_t{*symbolCount} * kSymbolSize;
    const auto stringsSize = ReadLe<uint32_t>(data, size, strings);
    if (!stringsSize) return std::nullopt;
    end = strings + std::max<uint64_t>(*stringsSize, 4);
  }
  if (end > size) return std::nullopt;
  return static_cast<size_t>(end);
}

std::optional<size_t> FindElfImageEnd(const uint8_t* data, size_t size) {
  if (size < 52 || std::memcmp(data,
                               "\x7f"
                               "ELF",
                               4) != 0)
    return std::nullopt;
  const bool is64 = data[4] == 2;
  if ((data[4] != 1 && data[4] != 2) || data[5] != 1) return std::nullopt;  // little-endian only
  uint64_t phoff, shoff, phentsize, phnum, shentsize, shnum;
  if (is64) {
    if (size < 64) return std::nullopt;
    phoff = *ReadLe<uint64_t>(data, size, 32);
    shoff = *ReadLe<uint64_t>(data, size, 40);
    phentsize = *ReadLe<uint16_t>(data, size, 54);
    phnum = *ReadLe<uint16_t>(data, size, 56);
    shentsize = *ReadLe<uint16_t>(data, size, 58);
    shnum = *ReadLe<uint16_t>(data, size, 60);
  } else {
    phoff = *ReadLe<uint32_t>(data, size, 28);
    shoff = *ReadLe<uint32_t>(data, size, 32);
    phentsize = *ReadLe<uint16_t>(data, size, 42);
    phnum = *ReadLe<uint16_t>(data, size, 44);
    shentsize = *ReadLe<uint16_t>(data, size, 46);
    shnum = *ReadLe<uint16_t>(data, size, 48);
  }
  uint64_t end = is64 ? 64 : 52;
  auto extend = [&](uint64_t offset, uint64_t length) -> bool {
    if (offset > size || length > size - offset) return false;
    end = std::max(end, offset + length);
    return true;
  };
  if (phnum != 0 && !extend(phoff, phentsize * phnum)) return std::nullopt;
  if (shnum != 0 && !extend(shoff, shentsize * shnum)) return std::nullopt;
  for (uint64_t i = 0; i < phnum; ++i) {
    const uint64_t at = phoff + i * phentsize;
    const auto offset = ReadWord(data, size, at + (is64 ? 8 : 4), is64);
    const auto filesz = ReadWord(data, size, at + (is64 ? 32 : 16), is64);
    if (!offset || !filesz || !extend(*offset, *filesz)) return std::nullopt;
  }
  constexpr uint32_t kShtNobits = 8;
  for (uint64_t i = 0; i < shnum; ++i) {
    const uint64_t at = shoff + i * shentsize;
    const auto type = ReadLe<uint32_t>(data, size, at + 4);
    const auto offset = ReadWord(data, size, at + (is64 ? 24 : 16), is64);
    const auto length = ReadWord(data, size, at + (is64 ? 32 : 20), is64);
    if (!type || !offset || !length) return std::nullopt;
    if (*type == kShtNobits) continue;  // takes no room in the file
    if (!extend(*offset, *length)) return std::nullopt;
  }
  return static_cast<size_t>(end);
}

std::optional<size_t> FindImageEnd(const uint8_t* data, size_t size) {
  if (data == nullptr) return std::nullopt;
  if (auto end = FindPeImageEnd(data, size)) return end;
  return FindElfImageEnd(data, size);
}

PackageLocation LocatePackage(const uint8_t* data, size_t size) {
  using Kind = PackageLocation::Kind;
  if (const auto end = FindImageEnd(data, size)) {
    if (*end < size) return {Kind::kAppended, *end};
    return {Kind::kNothingAppended, size};
  }
  const bool looksExecutable =
      data != nullptr && ((size >= 2 && data[0] == 'M' && data[1] == 'Z') || (size >= 4 && std::memcmp(data,
                                                                                                       "\x7f"
                                                                                                       "ELF",
                                                                                                       4) == 0));
  return {looksExecutable ? Kind::kDamagedImage : Kind::kNotAnImage, 0};
}

}  // namespace mc
