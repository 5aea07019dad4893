#pragma once

#include <string>
#include <utility>
#include <vector>

namespace mc::test {

using Entries = std::vector<std::pair<std::string, std::string>>;

// A small but complete skin: every picture the client needs, a 40 x 30 launcher background,
// a 100 x 90 sprite sheet, and `cgTxt` as config/cg.txt (GBK bytes).
Entries SkinEntries(const std::string& cgTxt);

// A configuration that passes every check of the skin tool, with Chinese texts in GBK.
std::string GoodCgTxt();

Entries Without(Entries entries, const std::string& name);

}  // namespace mc::test
