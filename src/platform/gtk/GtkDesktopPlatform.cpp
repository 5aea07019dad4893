// The desktop platform of GTK builds.
#include "platform/DesktopPlatform.h"
#include "platform/gtk/GtkPlatform.h"

namespace mc {

std::unique_ptr<Platform> CreateDesktopPlatform() { return GtkPlatform::Create(); }

}  // namespace mc
