#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace mc {

// How much of a started program's output Platform::RunForFirstLine keeps: one line of at most
// this many bytes, read from the first bytes the program wrote.
inline constexpr size_t kMaxFirstLine = 255;

// The first line of `output` without its line end; nothing when no line ends within the bound.
std::optional<std::string> FirstLineOf(std::string output);

}  // namespace mc
