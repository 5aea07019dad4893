// The game window's frame: the hit test, the sizing loop and its minimum, dragging, the double
// click in the title band, and the maximised, restored and full-screen states.
#include "game/GameFrame.h"

#include "game/GameDialog.h"
#include "platform/Canvas.h"
#include "platform/Platform.h"
#include "skin/Configuration.h"

namespace mc {

GameFrame::GameFrame(CGameDialog& game, const Configuration& config) : game_(game), config_(config), drag_(game) {}

FrameState GameFrame::State() const {
  if (fullScreen_) return FrameState::kFullScreen;
  return maximised_ ? FrameState::kMaximised : FrameState::kRestored;
}

void GameFrame::MaximizeWindow() {
  if (restoreKnown_ && !maximised_) restorePlacement_ = game_.GetWindowPlacement();
  maximised_ = true;
  const Rect work = game_.GetPlatform().GetWorkArea();
  game_.TitleBar().ShowMaximised();
  game_.SetWindowPlacement(WindowPlacement{ShowState::kShowNormal, work});
}

void GameFrame::RestoreWindow() {
  maximised_ = false;
  if (!restoreKnown_) {
    restorePlacement_.normalPosition =
        FirstRestoreRect(game_.GetPlatform().GetWorkArea(), config_.minGameWidth, config_.minGameHeight);
    restoreKnown_ = true;
  }
  game_.TitleBar().ShowRestored();
  game_.MoveWindow(restorePlacement_.normalPosition, true);
}

// The account bar stays as it is.
void GameFrame::EnterFullScreen() {
  savedPlacement_ = game_.GetWindowPlacement();
  if (!maximised_) restorePlacement_ = savedPlacement_;
  const Rect window = game_.GetWindowRect();
  const Rect clientOnScreen = Rect::At(game_.ClientToScreen(Point{}), game_.GetClientRect().GetSize());
  const Rect fullScreen = FullScreenRect(window, clientOnScreen, game_.GetPlatform().GetScreenSize());
  game_.TitleBar().HideForFullScreen();
  if (CWebBrowserEx* browser = game_.Browser()) browser->MoveWindow(Rect::At(Point{}, fullScreen.GetSize()), true);
  game_.ShowWindow(ShowState::kHide);
  fullScreen_ = true;
  // The desktop learns of it while the window is hidden, so the window comes back over panels.
  game_.SetFullScreenState(true);
  game_.SetWindowPlacement(WindowPlacement{ShowState::kShowNormal, fullScreen});
}

void GameFrame::LeaveFullScreen() {
  // The page leaves its own full screen with the window.
  fullScreenForPage_ = false;
  if (CWebBrowserEx* browser = game_.Browser()) browser->LeavePageFullScreen();
  game_.TitleBar().ShowAfterFullScreen();
  fullScreen_ = false;
  game_.SetFullScreenState(false);
  game_.MoveWindow(savedPlacement_.normalPosition, true);
  game_.ShowWindow(ShowState::kHide);
  game_.SetWindowPlacement(savedPlacement_);
  if (maximised_) {
    MaximizeWindow();
  } else {
    RestoreWindow();
  }
  // The state may come back at the full-screen size (a work area without panels is the
  // screen), and then no resize lays the children out.
  game_.LayoutControls();
}

void GameFrame::ToggleFullScreen() {
  if (fullScreen_) {
    LeaveFullScreen();
  } else {
    EnterFullScreen();
  }
}

// An element of the page asks for the whole screen: the window goes to its full screen (as with
// the full-screen key), so the element covers the screen; when the page leaves it (its own exit,
// or Escape), the window goes back to the state it came from. A window in full screen already
// stays so when the page leaves.
void GameFrame::PageFullScreen(bool entering) {
  if (entering) {
    if (!fullScreen_) {
      EnterFullScreen();
      fullScreenForPage_ = true;
    }
    return;
  }
  if (fullScreenForPage_ && fullScreen_) LeaveFullScreen();
  fullScreenForPage_ = false;
}

HitTest GameFrame::OnNcHitTest(Point screen) const {
  if (fullScreen_ || maximised_) return HitTest::kClient;
  return FrameHitTest(screen, game_.GetWindowRect(), pieces_.sizes);
}

void GameFrame::OnNcLButtonDown(HitTest hit) {
  if (const std::optional<SizingEdge> edge = SizingEdgeOf(hit)) game_.BeginResizeDrag(*edge);
}

void GameFrame::OnSizing(Rect& proposed) const { ClampToMinimum(proposed, minimum_); }

bool GameFrame::OnDoubleClick(const Message& msg) {
  if (msg.kind != MessageKind::kLButtonDblClk || fullScreen_) return false;
  const int top = game_.GetWindowPlacement().normalPosition.top;
  const Window* target = msg.window != nullptr ? msg.window : &game_;
  const int y = target->ClientToScreen(msg.point).y;
  if (y <= top || y >= top + pieces_.sizes[kEdgeTop].cy) return false;
  if (maximised_) {
    RestoreWindow();
  } else {
    MaximizeWindow();
  }
  return true;
}

// Only the restored window follows the pointer; the others fill their area.
bool GameFrame::OnMouseMove(unsigned flags, Point point) {
  return drag_.MouseMove(flags, point, maximised_ || fullScreen_ ? DragAllowed::kNo : DragAllowed::kYes);
}

void GameFrame::PaintPieces(Canvas& canvas, Size client) const {
  for (const PiecePlacement& placement : FramePlacements(pieces_.sizes, client, State())) {
    const Bitmap& piece = pieces_.bitmaps[placement.piece];
    canvas.StretchBitmap(piece, Rect{0, 0, piece.Width(), piece.Height()}, placement.dest);
  }
}

}  // namespace mc
