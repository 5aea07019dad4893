/*
 * Keeps one optional bitmap and paints it with alpha blending; a new bitmap invalidates the
 * window, and the erase handler leaves the background alone so the parent's drawing stays visible
 * beneath.
 */
#include "toolkit/StaticPicture.h"

#include "platform/Canvas.h"

namespace mc {

bool StaticPicture::Create(const Rect& rect, Window* parent, int id, bool visible) {
  WindowParams params;
  params.kind = WindowKind::kChild;
  params.rect = rect;
  params.controlId = id;
  params.visible = visible;
  return Window::Create(params, parent);
}

void StaticPicture::SetBitmap(Bitmap bitmap) {
  bitmap_ = std::move(bitmap);
  Invalidate(true);
}

// Transparent pixels of the picture show the parent.
bool StaticPicture::OnEraseBkgnd(Canvas&) { return true; }

void StaticPicture::OnPaint(Canvas& canvas) {
  // Nothing is painted before the first SetBitmap or for an empty bitmap.
  if (!bitmap_ || bitmap_->Empty()) return;
  const Rect whole{0, 0, bitmap_->Width(), bitmap_->Height()};
  canvas.StretchBitmap(*bitmap_, whole, whole, BitmapMode::kBlend);
}

}  // namespace mc
