#pragma once

#include <string>

#include "platform/Platform.h"

namespace mc {

// What a self-update leaves beside the program: the replaced program and the script that
// swapped it. The next start deletes both.
inline std::string UpdateBackupName(const Platform& platform) { return platform.ProgramFileName("Launcher_back_up"); }
inline std::string UpdateScriptName(const Platform& platform) {
  return platform.ReplacementScriptFileName("Launcher_update");
}

}  // namespace mc
