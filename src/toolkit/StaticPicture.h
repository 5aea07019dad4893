#pragma once

#include <optional>

#include "platform/Bitmap.h"
#include "toolkit/Window.h"

namespace mc {

// The desktop's static picture control: shows one bitmap at its own size from the control's
// top-left corner, composed by its alpha over what its parent drew below.
class StaticPicture : public Window {
 public:
  explicit StaticPicture(Platform& platform) : Window(platform) {}

  bool Create(const Rect& rect, Window* parent, int id, bool visible);
  void SetBitmap(Bitmap bitmap);
  const std::optional<Bitmap>& GetBitmap() const { return bitmap_; }

 protected:
  bool OnEraseBkgnd(Canvas& canvas) override;
  void OnPaint(Canvas& canvas) override;

 private:
  std::optional<Bitmap> bitmap_;
};

}  // namespace mc
