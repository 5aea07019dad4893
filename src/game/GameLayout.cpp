// The game window's frame: painting the pieces, the title and the welcome line, and laying the
// children out for the window's size.
#include "game/GameDialog.h"

#include <algorithm>
#include <vector>

#include "game/GameGeometry.h"
#include "game/WelcomeLine.h"
#include "platform/Canvas.h"
#include "platform/Platform.h"
#include "skin/Configuration.h"
#include "skin/ControlBounds.h"
#include "state/AccountState.h"

namespace mc {
namespace {

constexpr int kSystemIconSize = 32;
constexpr int kToggleGap = 10;
constexpr int kFar = 1 << 20;  // a text's clip rectangle reaches this far down

// The left edge of the first shown control of `controls` right of `left` that reaches into the
// rows from `top` to `bottom`, or `end` when none does.
int RowEnd(const std::vector<const Window*>& controls, int end, int left, int top, int bottom) {
  for (const Window* control : controls) {
    if (control == nullptr || !control->IsWindowVisible()) continue;
    const Rect rect = control->GetWindowRect();
    if (rect.left >= left && rect.top < bottom && rect.bottom > top) end = std::min(end, rect.left);
  }
  return end;
}

}  // namespace

std::string CGameDialog::WelcomeLine() const {
  return FormatWelcomeLine(context_.config.loginDesc, context_.account.user_name);
}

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
  if (fullScreen_) return;
  const FrameState state = maximised_ ? FrameState::kMaximised : FrameState::kRestored;
  for (const PiecePlacement& placement : FramePlacements(pieces_.sizes, client.GetSize(), state)) {
    const Bitmap& piece = pieces_.bitmaps[placement.piece];
    canvas.StretchBitmap(piece, Rect{0, 0, piece.Width(), piece.Height()}, placement.dest);
  }

  const Configuration& config = context_.config;
  canvas.SetBackgroundMode(BackgroundMode::kTransparent);
  canvas.SetTextColour(titleColour_);
  canvas.SetFont(titleFont_);
  canvas.TextOut(Point{config.titlex, config.titley}, titleText_);
  // The line, and the toggle after it, end before the first control on their row to the right
  // (a title-bar button, the chat button), else before the window's inner right edge: a long
  // name is cut, so the toggle stays on the window where it can be clicked.
  const Point lineAt{config.loginDescX, config.loginDescY};
  const int rowTop = SaturatingAdd(lineAt.y, -1);
  const int rowBottom = SaturatingAdd(rowTop, std::max(toggle_ ? toggleSize_.cy : 0, welcomeFont_.heightPx));
  std::vector<const Window*> row{chatButton_.get()};
  for (const auto& button : titleButtons_) row.push_back(button.get());
  const int end =
      RowEnd(row, client.Width() - (maximised_ ? 0 : pieces_.sizes[kEdgeRight].cx), lineAt.x, rowTop, rowBottom);
  const int64_t room = int64_t{end} - lineAt.x - (toggle_ ? kToggleGap + toggleSize_.cx : 0);
  const size_t fits = room > 0 && welcomeCharWidth_ > 0 ? static_cast<size_t>(room / welcomeCharWidth_) : 0;
  const std::string welcome = FitWelcomeLine(WelcomeLine(), fits);
  const int64_t width = static_cast<int64_t>(welcome.size()) * welcomeCharWidth_;
  const int toggleLeft =
      SaturatingAdd(SaturatingAdd(lineAt.x, static_cast<int>(std::min<int64_t>(width, kMaxControlOffset))), kToggleGap);
  canvas.SetFont(welcomeFont_);
  // Characters wider than the average stop where the toggle begins, never run under it.
  const int clipRight = std::max(lineAt.x, std::min(toggleLeft, end));
  canvas.DrawText(welcome, Rect{lineAt.x, lineAt.y, clipRight, SaturatingAdd(lineAt.y, kFar)}, kTextSingleLine);
  if (toggle_) toggle_->MoveWindow(ControlRect(toggleLeft, rowTop, toggleSize_.cx, toggleSize_.cy), true);
}

void CGameDialog::LayoutControls() {
  // Full screen has a layout of its own, the page over the whole screen. What lays the window
  // out meanwhile (the page's login, a new title) leaves it so; leaving lays it out again.
  if (fullScreen_) return;
  const Rect window = GetWindowRect();
  const int W = window.Width();
  const Configuration& config = context_.config;
  for (const auto& button : titleButtons_) {
    const GameButtonEntry& entry = config.gameButtons[static_cast<size_t>(button->entryNumber)];
    const PictureEntry& picture = config.pictures[static_cast<size_t>(entry.image - 1)];
    button->MoveWindow(TitleButtonRect(entry, picture, W, maximised_, pieces_.sizes[kEdgeRight].cx), false);
  }
  if (chatButton_) chatButton_->MoveWindow(Rect::At(Point{W - 400, 3}, Size{100, 20}), true);
  if (browser_) browser_->MoveWindow(BrowserRect(window.GetSize(), pieces_.sizes, maximised_), true);
  Invalidate(true);
}

void CGameDialog::OnSize(int type, int cx, int cy) {
  Dialog::OnSize(type, cx, cy);
  if (!initialised_) return;
  if (!fullScreen_) LayoutControls();
  if (browser_) {
    browser_->Invalidate(true);
    browser_->UpdateWindow();
  }
}

}  // namespace mc
