#pragma once

#include <memory>

#include "platform/Platform.h"

namespace mc {

// The platform of the real desktop this build was made for; null when the desktop cannot be
// reached (no display). The build links exactly one backend that defines it.
std::unique_ptr<Platform> CreateDesktopPlatform();

}  // namespace mc
