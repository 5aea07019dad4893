#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mc {

class Platform;
struct Configuration;

// Finds the skin package appended to the running executable (or a config.zip fallback), opens
// it and stores it in the record. Shows the start-up messages of each failure. False when no
// package could be opened.
bool OpenSkinPackage(Configuration& config, Platform& platform);

// The bytes of entry `name` (exact, case-sensitive), or empty when there is no package, no such
// entry, or the entry is too large or corrupt.
std::optional<std::vector<uint8_t>> ReadSkinItem(const Configuration& config, const std::string& name);

// The fallback archives looked for, in order, relative to the current directory.
extern const char* const kFallbackPackages[3];

}  // namespace mc
