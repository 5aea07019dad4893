// The game window's frame: the hit test, the sizing loop and its minimum, dragging, the double
// click in the title band, and the maximised, restored and full-screen states.
#include "game/GameFrame.h"

#include "game/TitleBar.h"
#include "platform/Canvas.h"
#include "platform/Platform.h"
#include "skin/Configuration.h"
#include "web/WebBrowserEx.h"

namespace mc {

GameFrame::GameFrame(Window& window, GameFrameHost& host, const Configuration& config)
    : window_(window), host_(host), config_(config), drag_(window) {}

FrameState GameFrame::State() const {
  if (fullScreen_) return FrameState::kFullScreen;
  return maximised_ ? FrameState::kMaximised : FrameState::kRestored;
}

void GameFrame::MaximizeWindow() {
  if (restoreKnown_ && !maximised_) restorePlacement_ = window_.GetWindowPlacement();
  maximised_ = true;
  const Rect work = window_.GetPlatform().GetWorkArea();
  host_.TitleBar().ShowMaximised();
  window_.SetWindowPlacement(WindowPlacement{ShowState::kShowNormal, work});
}

void GameFrame::RestoreWindow() {
  maximised_ = false;
  if (!restoreKnown_) {
    restorePlacement_.normalPosition =
        FirstRestoreRect(window_.GetPlatform().GetWorkArea(), config_.minGameWidth, config_.minGameHeight);
    restoreKnown_ = true;
  }
  host_.TitleBar().ShowRestored();
  window_.MoveWindow(restorePlacement_.normalPosition, true);
}

// The account bar stays as it is.
void GameFrame::EnterFullScreen() {
  savedPlacement_ = window_.GetWindowPlacement();
  if (!maximised_) restorePlacement_ = savedPlacement_;
  const Rect window = window_.GetWindowRect();
  const Rect clientOnScreen = Rect::At(window_.ClientToScreen(Point{}), window_.GetClientRect().GetSize());
  const Rect fullScreen = FullScreenRect(window, clientOnScreen, window_.GetPlatform().GetScreenSize());
  host_.TitleBar().HideForFullScreen();
  if (CWebBrowserEx* browser = host_.Browser()) browser->MoveWindow(Rect::At(Point{}, fullScreen.GetSize()), true);
  window_.ShowWindow(ShowState::kHide);
  fullScreen_ = true;
  // The desktop learns of it while the window is hidden, so the window comes back over panels.
  window_.SetFullScreenState(true);
  window_.SetWindowPlacement(WindowPlacement{ShowState::kShowNormal, fullScreen});
}

void GameFrame::LeaveFullScreen() {
  // The page leaves its own full screen with the window.
  fullScreenForPage_ = false;
  if (CWebBrowserEx* browser = host_.Browser()) browser->LeavePageFullScreen();
  host_.TitleBar().ShowAfterFullScreen();
  fullScreen_ = false;
  window_.SetFullScreenState(false);
  window_.MoveWindow(savedPlacement_.normalPosition, true);
  window_.ShowWindow(ShowState::kHide);
  window_.SetWindowPlacement(savedPlacement_);
  if (maximised_) {
    MaximizeWindow();
  } else {
    RestoreWindow();
  }
  // The state may come back at the full-screen size (a work area without panels is the
  // screen), and then no resize lays the children out.
  host_.LayoutControls();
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
  return FrameHitTest(screen, window_.GetWindowRect(), pieces_.sizes);
}

void GameFrame::OnNcLButtonDown(HitTest hit) {
  if (const std::optional<SizingEdge> edge = SizingEdgeOf(hit)) window_.BeginResizeDrag(*edge);
}

void GameFrame::OnSizing(Rect& proposed) const { ClampToMinimum(proposed, minimum_); }

bool GameFrame::OnDoubleClick(const Message& msg) {
  if (msg.kind != MessageKind::kLButtonDblClk || fullScreen_) return false;
  const int top = window_.GetWindowPlacement().normalPosition.top;
  const Window* target = msg.window != nullptr ? msg.window : &window_;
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
