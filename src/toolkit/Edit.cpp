/*
 * Paints one line of text in colours agreed with the parent. Erasing and painting both go through
 * Colours, which prepares the canvas and returns the background, so the two passes ask the parent
 * the same question.
 */
#include "toolkit/Edit.h"

#include "platform/Canvas.h"
#include "platform/Platform.h"

namespace mc {

bool Edit::Create(uint32_t style, uint32_t exStyle, const Rect& rect, Window* parent, int id) {
  // Set before the window exists so that a first paint has a font. It replaces an earlier SetFont,
  // so call that after Create.
  font_ = GetPlatform().GetMenuFont();
  WindowParams params;
  params.kind = WindowKind::kChild;
  params.rect = rect;
  params.controlId = id;
  params.style = style;
  params.exStyle = exStyle;
  params.visible = (style & kStyleVisible) != 0;
  return Window::Create(params, parent);
}

void Edit::SetFont(const Font& font) {
  font_ = font;
  Invalidate(true);
}

void Edit::SetText(const std::string& gbk) {
  SetWindowText(gbk);
  Invalidate(true);
}

// A read-only field asks for the colours of static text, as the window system's edit does;
// the parent sets the text colour and mode on the canvas and answers the background.
Colour Edit::Colours(Canvas& canvas) {
  Platform& platform = GetPlatform();
  // Defaults go in before the parent is asked, so whatever it sets on the canvas wins.
  canvas.SetTextColour(platform.GetSysColour(IsWindowEnabled() ? SysColour::kWindowText : SysColour::kGrayText));
  canvas.SetBackgroundMode(BackgroundMode::kOpaque);
  const CtlColor kind = IsReadOnly() ? CtlColor::kStatic : CtlColor::kEdit;
  const Colour background = GetParent() != nullptr ? GetParent()->CtlColorFor(&canvas, *this, kind)
                                                   : platform.GetSysColour(SysColour::kWindow);
  canvas.SetBackgroundColour(background);
  return background;
}

bool Edit::OnEraseBkgnd(Canvas& canvas) {
  // True reports the erase as handled, which leaves the pixels below untouched.
  if ((GetExStyle() & kExStyleTransparent) != 0) return true;
  canvas.FillRect(GetClientRect(), Colours(canvas));
  return true;
}

void Edit::OnPaint(Canvas& canvas) {
  // Called for its effect on the canvas; the returned colour is not needed here.
  Colours(canvas);
  canvas.SetFont(font_);
  const Rect client = GetClientRect();
  // A field 100 pixels wide draws its text between 1 and 99.
  canvas.DrawText(GetWindowText(), Rect{client.left + 1, client.top, client.right - 1, client.bottom},
                  kTextLeft | kTextVCenter | kTextSingleLine);
}

}  // namespace mc
