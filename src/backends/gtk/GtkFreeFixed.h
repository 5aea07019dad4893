#pragma once

#include <gtk/gtk.h>

namespace mc {

// A GtkFixed that asks for no minimum size. A top-level window's minimum size is its content's,
// and a GtkFixed's is wherever its children reach: a window whose children fill it could never
// be made smaller, neither by the program nor by the user's sizing. The window's own minimum
// comes from its geometry hints instead.
GtkWidget* FreeFixedNew();

}  // namespace mc
