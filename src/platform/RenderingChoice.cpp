/*
 * Sorts renderer names and setting values by plain text comparison. Both functions lower the case
 * first, so the words they compare with must be written in lower case.
 */
#include "platform/RenderingChoice.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace mc {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

}  // namespace

bool IsSoftwareRenderer(std::string_view renderer) {
  const std::string name = Lower(renderer);
  // An empty name, or one of only spaces and tabs, counts as software.
  if (name.find_first_not_of(" \t") == std::string::npos) return true;
  // Mesa's gallium software drivers, Google's SwiftShader (also behind ANGLE), Mesa's classic
  // swrast ("Software Rasterizer") and the Windows fallback ("GDI Generic").
  constexpr std::array<std::string_view, 5> kSoftware{"llvmpipe", "softpipe", "swiftshader", "software rasterizer",
                                                      "gdi generic"};
  // A substring is enough: "llvmpipe (LLVM 15.0, 256 bits)" matches "llvmpipe".
  return std::any_of(kSoftware.begin(), kSoftware.end(),
                     [&](std::string_view word) { return name.find(word) != std::string::npos; });
}

std::optional<RenderingPath> RequestedRenderingPath(std::string_view value) {
  // The whole value must match: "Hardware" gives kAccelerated, but "hardware " with a trailing
  // space gives nullopt.
  const std::string choice = Lower(value);
  if (choice == "software") return RenderingPath::kSoftware;
  if (choice == "hardware" || choice == "accelerated") return RenderingPath::kAccelerated;
  return std::nullopt;
}

}  // namespace mc
