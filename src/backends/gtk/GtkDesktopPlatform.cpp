// The desktop platform of GTK builds.
#include "backends/gtk/GtkPlatform.h"
#include "platform/DesktopPlatform.h"

namespace mc {

std::unique_ptr<Platform> CreateDesktopPlatform() { return GtkPlatform::Create(); }

}  // namespace mc
