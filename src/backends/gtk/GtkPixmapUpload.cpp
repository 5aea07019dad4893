// GTK backend: a picture into an X pixmap through Xlib, for GDK's X11 backend. Kept apart: Xlib's
// headers define names (None, Bool, Status) that clash with the rest of the backend.
#include "backends/gtk/GtkPixmapUpload.h"

#include <gdk/gdk.h>

#include <bit>
#include <cstdint>

#ifdef GDK_WINDOWING_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo-xlib.h>
#endif

namespace mc {

bool PutIntoPixmap(cairo_surface_t* surface, const Bitmap& picture) {
#ifdef GDK_WINDOWING_X11
  if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_XLIB || cairo_xlib_surface_get_depth(surface) != 32 ||
      cairo_xlib_surface_get_width(surface) != picture.Width() ||
      cairo_xlib_surface_get_height(surface) != picture.Height() || picture.Empty()) {
    return false;
  }
  Display* display = cairo_xlib_surface_get_display(surface);
  const Drawable pixmap = cairo_xlib_surface_get_drawable(surface);
  auto* data = reinterpret_cast<char*>(const_cast<uint32_t*>(picture.Pixels().data()));
  const auto width = static_cast<unsigned>(picture.Width());
  const auto height = static_cast<unsigned>(picture.Height());
  XImage* image = XCreateImage(display, nullptr, 32, ZPixmap, 0, data, width, height, 32, picture.Width() * 4);
  if (image == nullptr) return false;
  // Premultiplied 0xAARRGGBB words in this machine's byte order: what a 32-bit pixmap holds.
  image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  cairo_surface_flush(surface);
  GC gc = XCreateGC(display, pixmap, 0, nullptr);
  XPutImage(display, pixmap, gc, image, 0, 0, 0, 0, width, height);
  XFreeGC(display, gc);
  image->data = nullptr;  // the bitmap's pixels, not Xlib's to free
  XDestroyImage(image);
  cairo_surface_mark_dirty(surface);
  return true;
#else
  (void)surface;
  (void)picture;
  return false;
#endif
}

}  // namespace mc
