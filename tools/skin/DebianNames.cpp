/*
 * Folds free text into package names and one-line fields by plain byte tests, free of any locale,
 * and maps the machine number in an ELF header to an architecture. The functions share no state.
 * IsPackageName and IsMaintainerField compare a text with its own folded form, so a change to a
 * folding rule changes what they accept.
 */
#include "tools/skin/DebianNames.h"

#include <cstdint>

namespace mc::tool {
namespace {

constexpr size_t kMaxNameBytes = 64;

bool IsLowerAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiAlnum(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::string FoldPackageName(std::string_view text) {
  std::string name;
  bool gap = false;  // a run of other ASCII bytes since the last kept one
  for (const char raw : text) {
    const auto byte = static_cast<unsigned char>(raw);
    if (byte >= 0x80) continue;  // a byte of a character that has no ASCII form
    const char c = (raw >= 'A' && raw <= 'Z') ? static_cast<char>(raw - 'A' + 'a') : raw;
    if (IsLowerAlnum(c) || c == '+' || c == '.') {
      // A gap is written only when another kept byte follows, so " My  Game!" becomes "my-game"
      // with no '-' at either end.
      if (gap && !name.empty()) name += '-';
      gap = false;
      name += c;
    } else {
      gap = true;
    }
  }
  // It must begin and end with a letter or digit.
  const size_t first = name.find_first_of("abcdefghijklmnopqrstuvwxyz0123456789");
  // The loop keeps '+' and '.' anywhere, so they can still lead: "+.foo" becomes "foo".
  name = first == std::string::npos ? std::string() : name.substr(first);
  // The cut comes before the trim of the end, since byte 64 may itself be '-', '+' or '.'.
  if (name.size() > kMaxNameBytes) name.resize(kMaxNameBytes);
  while (!name.empty() && !IsLowerAlnum(name.back())) name.pop_back();
  return name.size() >= 2 ? name : std::string();
}

// A single letter is refused too, because it folds to the empty string.
bool IsPackageName(std::string_view name) { return !name.empty() && FoldPackageName(name) == name; }

std::optional<std::string> PackageVersion(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  // A non-blank byte was found, so the trimmed text is not empty and front() below is valid.
  text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  if (!IsDigit(text.front()) || text.size() > kMaxNameBytes) return std::nullopt;
  for (const char c : text) {
    if (!IsAsciiAlnum(c) && c != '.' && c != '+' && c != '~') return std::nullopt;
  }
  return std::string(text);
}

std::string SingleLine(std::string_view text) {
  std::string line;
  bool blank = false;
  for (const char raw : text) {
    const auto byte = static_cast<unsigned char>(raw);
    if (byte < 0x20 || byte == 0x7f || raw == ' ') {
      blank = true;
      continue;
    }
    // The pending blank waits for the next kept byte, so "a\t\n b " gives "a b".
    if (blank && !line.empty()) line += ' ';
    blank = false;
    line += raw;
  }
  return line;
}

bool IsMaintainerField(std::string_view maintainer) {
  if (SingleLine(maintainer) != maintainer) return false;
  const size_t open = maintainer.find('<');
  // An empty text leaves at the first test, before back() is called on it.
  if (open == std::string_view::npos || open == 0 || maintainer.back() != '>') return false;
  // For "A <a@b>" the size is 7 and `open` is 2, so three bytes from offset 3 are taken: "a@b".
  const std::string_view address = maintainer.substr(open + 1, maintainer.size() - open - 2);
  const size_t at = address.find('@');
  return at != std::string_view::npos && at > 0 && at + 1 < address.size() &&
         address.find_first_of("<> ") == std::string_view::npos;
}

std::optional<std::string> ArchitectureOfElf(std::string_view image) {
  constexpr size_t kMachineOffset = 18;
  if (image.size() < kMachineOffset + 2 || image.substr(0, 4) !=
                                               "\x7f"
                                               "ELF")
    return std::nullopt;
  const bool wide = image[4] == 2;
  const bool little = image[5] == 1;
  const auto b0 = static_cast<uint8_t>(image[kMachineOffset]);
  const auto b1 = static_cast<uint8_t>(image[kMachineOffset + 1]);
  // The file's own byte order applies: bytes 3E 00 give 62 in a little-endian image, and 00 16
  // give 22 in a big-endian one.
  const unsigned machine = little ? (b0 | (b1 << 8)) : ((b0 << 8) | b1);
  // The number alone is not enough: a 32-bit image with machine 62 gives nothing.
  switch (machine) {
    case 62:
      return wide && little ? std::optional<std::string>("amd64") : std::nullopt;
    case 183:
      return wide && little ? std::optional<std::string>("arm64") : std::nullopt;
    case 3:
      return !wide && little ? std::optional<std::string>("i386") : std::nullopt;
    case 40:
      return !wide && little ? std::optional<std::string>("armhf") : std::nullopt;
    case 243:
      return wide && little ? std::optional<std::string>("riscv64") : std::nullopt;
    case 21:
      return wide && little ? std::optional<std::string>("ppc64el") : std::nullopt;
    case 22:
      return wide && !little ? std::optional<std::string>("s390x") : std::nullopt;
    default:
      return std::nullopt;
  }
}

std::string WindowClassOfProgram(std::string_view programName) {
  std::string name(programName);
  if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return name;
}

}  // namespace mc::tool
