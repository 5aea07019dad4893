#pragma once

#include <string>

#include "platform/Platform.h"

namespace mc {

// What a self-update leaves beside the program: the replaced executable and the script that
// swapped it. The next start deletes both from the current directory.
inline std::string UpdateBackupName() { return "Launcher_back_up" + std::string(Platform::kExecutableSuffix); }
inline std::string UpdateScriptName() { return "Launcher_update" + std::string(Platform::kScriptSuffix); }

}  // namespace mc
