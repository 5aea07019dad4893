#pragma once

#include <string>
#include <utility>
#include <vector>

namespace mc::test {

// Builds a real ZIP archive (deflated entries) and returns its bytes.
std::string MakeZip(const std::vector<std::pair<std::string, std::string>>& entries);

// Offsets inside a ZIP made by MakeZip, to damage it on purpose.
size_t FindLocalHeader(const std::string& zip, const std::string& name);
size_t FindCentralHeader(const std::string& zip, const std::string& name);

// Bytes of a minimal 32-bit PE image of `bodySize` bytes whose last section ends at its end.
std::string MakePeImage(size_t bodySize = 4096);

}  // namespace mc::test
