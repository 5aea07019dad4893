#pragma once

#include <gtk/gtk.h>

namespace mc {

// Whether a window manager runs on the screen of `widget` and supports the extended hint
// `hint` (for example "_NET_WM_STATE_FULLSCREEN"). Kept apart: the X11 headers define names
// (Status, CursorShape) that the platform's own headers use.
bool WindowManagerSupports(GtkWidget* widget, const char* hint);

}  // namespace mc
