#include "game/WelcomeLine.h"

#include <string_view>

#include "platform/Codepage.h"

namespace mc {
namespace {

constexpr std::string_view kEllipsis = "...";

// The start of a name long enough to fill the line's field. A byte of GBK comes from at most
// four bytes of UTF-8 (a character without a GBK form, or a malformed piece, becomes one '?'),
// so four times the field is enough. The cut goes back to the start of a character, by at most
// the three bytes that can follow one.
std::string_view NameThatCanShow(std::string_view utf8) {
  constexpr size_t kEnough = kWelcomeLineField * 4;
  if (utf8.size() <= kEnough) return utf8;
  size_t end = kEnough;
  for (int back = 0; back < 3 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80; ++back) --end;
  return utf8.substr(0, end);
}

}  // namespace

std::string CutGbk(const std::string& gbk, size_t maxBytes) {
  if (gbk.size() <= maxBytes) return gbk;
  size_t end = 0;
  while (end < gbk.size()) {
    const auto lead = static_cast<unsigned char>(gbk[end]);
    const size_t length = lead >= 0x81 && lead <= 0xFE && end + 1 < gbk.size() ? 2 : 1;
    if (end + length > maxBytes) break;
    end += length;
  }
  return gbk.substr(0, end);
}

std::string FitWelcomeLine(const std::string& lineGbk, size_t maxBytes) {
  if (lineGbk.size() <= maxBytes) return lineGbk;
  if (maxBytes <= kEllipsis.size()) return std::string(kEllipsis.substr(0, maxBytes));
  std::string line = CutGbk(lineGbk, maxBytes - kEllipsis.size());
  line += kEllipsis;
  return line;
}

std::string FormatWelcomeLine(const std::string& loginDescGbk, const std::string& userNameUtf8) {
  std::string line;
  bool nameUsed = false;
  for (size_t i = 0; i < loginDescGbk.size(); ++i) {
    const char c = loginDescGbk[i];
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x81 && byte <= 0xFE && i + 1 < loginDescGbk.size()) {
      // A two-byte character is copied whole.
      line += c;
      line += loginDescGbk[++i];
      continue;
    }
    if (c == '%' && i + 1 < loginDescGbk.size()) {
      const char next = loginDescGbk[i + 1];
      if (next == '%') {
        line += '%';
        ++i;
        continue;
      }
      if (next == 's' && !nameUsed) {
        line += Utf8ToGbk(NameThatCanShow(userNameUtf8));
        nameUsed = true;
        ++i;
        continue;
      }
    }
    line += c;
  }
  return CutGbk(line, kWelcomeLineField - 1);
}

}  // namespace mc
