// The game window's painting and layout, and the frame's messages, which the window hands to
// its frame.
#include <algorithm>

#include "game/GameDialog.h"
#include "game/GameGeometry.h"
#include "platform/Canvas.h"
#include "platform/Platform.h"

namespace mc {
namespace {

constexpr int kSystemIconSize = 32;

}  // namespace

void CGameDialog::OnPaint(Canvas& canvas) { DrawFrame(canvas); }

// The buttons are children: the desktop paints them after, and over, the frame.
void CGameDialog::DrawFrame(Canvas& canvas) {
  const Rect client = GetClientRect();
  if (IsIconic()) {
    const Platform& platform = GetPlatform();
    canvas.FillRect(client, platform.GetSysColour(SysColour::kButtonFace));
    const Point at{(client.Width() - kSystemIconSize + 1) / 2, (client.Height() - kSystemIconSize + 1) / 2};
    canvas.StretchBitmap(icon_, Rect{0, 0, icon_.Width(), icon_.Height()},
                         Rect::At(at, Size{kSystemIconSize, kSystemIconSize}), BitmapMode::kBlend);
    return;
  }
  if (frame_.IsFullScreen()) return;
  frame_.PaintPieces(canvas, client.GetSize());
  titleBar_.Paint(canvas, client.Width() - (frame_.IsMaximised() ? 0 : frame_.Sizes()[kEdgeRight].cx));
}

void CGameDialog::LayoutControls() {
  // Full screen has a layout of its own, the page over the whole screen. What lays the window
  // out meanwhile (the page's login, a new title) leaves it so; leaving lays it out again.
  if (frame_.IsFullScreen()) return;
  const Rect window = GetWindowRect();
  titleBar_.Layout(window.Width(), frame_.State(), frame_.Sizes()[kEdgeRight].cx);
  if (browser_) browser_->MoveWindow(BrowserRect(window.GetSize(), frame_.Sizes(), frame_.IsMaximised()), true);
  Invalidate(true);
}

void CGameDialog::OnSize(int type, int cx, int cy) {
  Dialog::OnSize(type, cx, cy);
  if (!initialised_) return;
  if (!frame_.IsFullScreen()) LayoutControls();
  if (browser_) {
    browser_->Invalidate(true);
    browser_->UpdateWindow();
  }
}

bool CGameDialog::OnPageFullScreen(const BrowserEvent& event, bool entering) {
  if (event.controlId != kBrowserId) return false;
  frame_.PageFullScreen(entering);
  return true;
}

HitTest CGameDialog::OnNcHitTest(Point screen) { return frame_.OnNcHitTest(screen); }

void CGameDialog::OnNcLButtonDown(HitTest hit, Point) { frame_.OnNcLButtonDown(hit); }

bool CGameDialog::OnSetCursor(HitTest hit) {
  SetCursor(SizingCursorOf(hit));
  return true;
}

void CGameDialog::OnSizing(SizingEdge edge, Rect& proposed) {
  Dialog::OnSizing(edge, proposed);
  frame_.OnSizing(proposed);
}

void CGameDialog::OnLButtonDown(unsigned flags, Point point) {
  frame_.OnLButtonDown();
  Dialog::OnLButtonDown(flags, point);
}

void CGameDialog::OnLButtonUp(unsigned flags, Point point) {
  frame_.OnLButtonUp();
  Dialog::OnLButtonUp(flags, point);
}

void CGameDialog::OnMouseMove(unsigned flags, Point point) {
  if (frame_.OnMouseMove(flags, point)) return;
  Dialog::OnMouseMove(flags, point);
}

void CGameDialog::OnTimer(int id) {
  Dialog::OnTimer(id);
  titleBar_.OnTimer(id);
}

}  // namespace mc
