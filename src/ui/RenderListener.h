#pragma once

namespace mc {

class Canvas;

// Something that renders a window's picture again when asked.
class IRenderListener {
 public:
  virtual ~IRenderListener() = default;
  // Renders the picture again now. `sender` says who asks; it is not used.
  virtual void RequestRender(void* sender) = 0;
};

// A picture drawn over a translucent window's background on every render pass, in the order
// of the window's element list, while it is visible.
class RenderElement {
 public:
  virtual ~RenderElement() = default;
  virtual void Draw(Canvas& canvas) = 0;

  bool visible = true;
};

}  // namespace mc
