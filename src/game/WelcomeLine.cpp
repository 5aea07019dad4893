#include "game/WelcomeLine.h"

#include "platform/Codepage.h"

namespace mc {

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
        line += Utf8ToGbk(userNameUtf8);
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
