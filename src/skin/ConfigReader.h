#pragma once

namespace mc {

class Platform;
struct Configuration;

// Loads config/cg.txt from the open skin package into the record's INI parser. Shows the
// start-up message of each failure and returns false.
bool ReadConfiguration(Configuration& config, Platform& platform);

// Fills every field of the record from the loaded file. False, without a message, when
// linkCount is below 1.
bool ParseConfiguration(Configuration& config);

// Loads INI bytes directly (for the skin tool and tests): false when the parser rejects them.
bool LoadConfigurationText(Configuration& config, const char* data, unsigned long size);

}  // namespace mc
