#pragma once

#include <gtk/gtk.h>

namespace mc {

// The visual for a top-level window on `screen`.
GdkVisual* TopLevelVisual(GdkScreen* screen);

}  // namespace mc
