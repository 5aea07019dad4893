// The first line of a program's output, as every system's RunForFirstLine reads it.
#include "system/ProgramOutput.h"

#include <algorithm>

namespace mc {

std::optional<std::string> FirstLineOf(std::string output) {
  const size_t end = output.find_first_of("\r\n");
  if (end == std::string::npos && output.size() > kMaxFirstLine) return std::nullopt;  // no line ends where one must
  output.resize(std::min(end, output.size()));
  if (output.size() > kMaxFirstLine) return std::nullopt;
  return output;
}

}  // namespace mc
