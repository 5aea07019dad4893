#pragma once

#include <string>

#include "platform/Font.h"
#include "toolkit/Window.h"

namespace mc {

// Edit control styles in the low word.
enum EditStyle : uint32_t {
  kEditAutoHScroll = 0x0080,
  kEditReadOnly = 0x0800,
};

// The desktop's one-line edit control as far as the program uses it: a read-only field that
// shows its text in the colours its parent's OnCtlColor gives. With the transparent extended
// style it paints no background, so what its parent drew below shows through.
class Edit : public Window {
 public:
  explicit Edit(Platform& platform) : Window(platform) {}

  bool Create(uint32_t style, uint32_t exStyle, const Rect& rect, Window* parent, int id);
  void SetFont(const Font& font);
  // The window text, shown at once.
  void SetText(const std::string& gbk);
  bool IsReadOnly() const { return (GetStyle() & kEditReadOnly) != 0; }

 protected:
  bool OnEraseBkgnd(Canvas& canvas) override;
  void OnPaint(Canvas& canvas) override;

 private:
  Colour Colours(Canvas& canvas);

  Font font_;
};

}  // namespace mc
