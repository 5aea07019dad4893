#include "skin/ShortcutName.h"

namespace mc {
namespace {

bool IsGbkLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xfe; }
bool IsGbkTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xfe && c != 0x7f; }

}  // namespace

std::string ShortcutFileStem(const std::string& shortcutNameGbk) {
  std::string stem;
  const std::string& name = shortcutNameGbk;
  for (size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    // A two-byte character stays whole: its second byte may be 0x5c, the backslash.
    if (IsGbkLeadByte(c) && i + 1 < name.size() && IsGbkTrailByte(static_cast<unsigned char>(name[i + 1]))) {
      stem.append(name, i, 2);
      ++i;
      continue;
    }
    // Half a character (a first byte whose second is missing): kept, it would pair with the
    // next byte kept, and the stem would read as another name, one with a '\' in it maybe.
    if (IsGbkLeadByte(c)) continue;
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) continue;
    if (c == '.' && stem.empty()) continue;
    stem.push_back(static_cast<char>(c));
  }
  return stem;
}

}  // namespace mc
