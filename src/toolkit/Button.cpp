/*
 * Turns mouse, focus and capture events into a pushed look and a click command for the parent. A
 * press sets tracking_, moves during it only change pushed_, and a release, a lost capture or a
 * lost focus ends it. Whichever of these comes first clears tracking_, so the others return early.
 * State changes only invalidate the window; OnPaint reads the state later and draws it.
 */
#include "toolkit/Button.h"

#include "platform/Canvas.h"
#include "platform/Platform.h"

namespace mc {

Button::Button(Platform& platform) : Window(platform) {}

bool Button::Create(const std::string& captionGbk, uint32_t style, const Rect& rect, Window* parent, int id) {
  WindowParams params;
  params.kind = WindowKind::kChild;
  params.text = captionGbk;
  params.rect = rect;
  params.controlId = id;
  params.style = style;
  params.visible = (style & kStyleVisible) != 0;
  return Window::Create(params, parent);
}

void Button::SetState(bool pushed) {
  // Every mouse move during a press ends up here, so an unchanged state returns before it costs a
  // repaint.
  if (pushed == pushed_) return;
  pushed_ = pushed;
  Invalidate(true);
}

void Button::SetCheck(int check) {
  check_ = check;
  Invalidate(true);
}

void Button::OnLButtonDown(unsigned, Point) {
  SetFocus();
  SetCapture();
  tracking_ = true;
  SetState(true);
}

// The second press of a double click acts as a press.
void Button::OnLButtonDblClk(unsigned flags, Point point) { Button::OnLButtonDown(flags, point); }

void Button::OnMouseMove(unsigned, Point point) {
  if (tracking_) SetState(GetClientRect().Contains(point));
}

void Button::OnLButtonUp(unsigned, Point point) {
  if (!tracking_) return;
  const bool over = GetClientRect().Contains(point);
  // Cleared before the capture is released: if the release comes back through OnCaptureChanged,
  // that handler finds no press and returns.
  tracking_ = false;
  if (HasCapture()) GetPlatform().ReleaseCapture();
  SetState(false);
  // Sent last, with the press fully ended, because the parent's handler may act on this button. A
  // release outside sends nothing.
  if (over && GetParent() != nullptr) GetParent()->SendCommand(GetDlgCtrlID(), kButtonClicked);
}

// Losing the capture or the focus in the middle of a press ends it without a click.
void Button::OnCaptureChanged(Window*) {
  if (!tracking_) return;
  tracking_ = false;
  SetState(false);
}

void Button::OnKillFocus(Window*) {
  if (!tracking_) return;
  tracking_ = false;
  if (HasCapture()) GetPlatform().ReleaseCapture();
  SetState(false);
}

void Button::OnEnable(bool) { Invalidate(true); }

void Button::OnPaint(Canvas& canvas) {
  // The low four bits choose the painter: 0xB goes to DrawItem, while 0x0 and 0x3 both get the
  // plain face.
  if ((GetStyle() & kButtonTypeMask) != kButtonOwnerDraw) {
    PaintPlain(canvas);
    return;
  }
  unsigned state = 0;
  if (pushed_) state |= kDrawSelected;
  if (!IsWindowEnabled()) state |= kDrawDisabled;
  if (GetPlatform().GetFocus() == this) state |= kDrawFocus;
  DrawItem(DrawItemInfo{canvas, GetClientRect(), state, GetDlgCtrlID()});
}

void Button::DrawItem(const DrawItemInfo&) {}

// A plain face with a one-pixel edge, lit from the top left, and the caption in the middle.
void Button::PaintPlain(Canvas& canvas) {
  Platform& platform = GetPlatform();
  const Rect r = GetClientRect();
  const Colour light = platform.GetSysColour(SysColour::kButtonHighlight);
  const Colour dark = platform.GetSysColour(SysColour::kGrayText);
  canvas.FillRect(r, platform.GetSysColour(SysColour::kButtonFace));
  // Later strips win the shared corners: on an 80 by 20 button, pixel (79, 0) is painted by the
  // top strip, then by the right one.
  canvas.FillRect(Rect{r.left, r.top, r.right, r.top + 1}, pushed_ ? dark : light);
  canvas.FillRect(Rect{r.left, r.top, r.left + 1, r.bottom}, pushed_ ? dark : light);
  canvas.FillRect(Rect{r.left, r.bottom - 1, r.right, r.bottom}, pushed_ ? light : dark);
  canvas.FillRect(Rect{r.right - 1, r.top, r.right, r.bottom}, pushed_ ? light : dark);
  canvas.SetFont(platform.GetMenuFont());
  canvas.SetBackgroundMode(BackgroundMode::kTransparent);
  canvas.SetTextColour(platform.GetSysColour(IsWindowEnabled() ? SysColour::kButtonText : SysColour::kGrayText));
  // The caption moves one pixel right and down with the pushed face.
  const Rect text = pushed_ ? r.Offset(1, 1) : r;
  canvas.DrawText(GetWindowText(), text, kTextCenter | kTextVCenter | kTextSingleLine);
}

}  // namespace mc
