#pragma once

#include <cairo.h>

#include "platform/Bitmap.h"

namespace mc {

// Puts `picture` into the X pixmap behind `surface` with one image request of plain Xlib: cairo
// would send an image of this size through a shared-memory segment as large as the image, which
// it keeps attached for the rest of the run. False when `surface` is no 32-bit X pixmap of the
// picture's size (another backend, another depth), and nothing was done.
bool PutIntoPixmap(cairo_surface_t* surface, const Bitmap& picture);

}  // namespace mc
