// The desktop platform of Windows builds.
#include "backends/win32/Win32Platform.h"
#include "platform/DesktopPlatform.h"

namespace mc {

std::unique_ptr<Platform> CreateDesktopPlatform() { return Win32Platform::Create(); }

}  // namespace mc
