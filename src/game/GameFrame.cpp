// The game window's sizing and display states: the frame's hit test, the sizing loop and its
// minimum, dragging by the title band, and the maximised, restored and full-screen states.
#include "game/GameDialog.h"

#include "game/GameGeometry.h"
#include "platform/Platform.h"
#include "skin/Configuration.h"
#include "state/ChatState.h"

namespace mc {

CxSkinButton* CGameDialog::FirstButtonOfKind(int kind) const {
  for (const auto& button : titleButtons_) {
    if (context_.config.gameButtons[static_cast<size_t>(button->entryNumber)].type == kind) {
      return button.get();
    }
  }
  return nullptr;
}

void CGameDialog::ShowChatButtonIfNamed() {
  if (chatButton_ && !context_.chat.agentName.empty()) chatButton_->ShowWindow(ShowState::kShowNormal);
}

// Not the desktop's maximised state: both states are shown normally with rectangles of their
// own, so the flag alone decides whether the frame sizes and drags.
void CGameDialog::MaximizeWindow() {
  if (restoreKnown_ && !maximised_) restorePlacement_ = GetWindowPlacement();
  maximised_ = true;
  const Rect work = GetPlatform().GetWorkArea();
  if (CxSkinButton* restore = FirstButtonOfKind(kKindRestore)) restore->ShowWindow(ShowState::kShowNormal);
  if (toggle_) toggle_->ShowWindow(ShowState::kShowNormal);
  ShowChatButtonIfNamed();
  if (CxSkinButton* maximise = FirstButtonOfKind(kKindMaximise)) maximise->ShowWindow(ShowState::kHide);
  SetWindowPlacement(WindowPlacement{ShowState::kShowNormal, work});
}

void CGameDialog::RestoreWindow() {
  maximised_ = false;
  if (!restoreKnown_) {
    const Configuration& config = context_.config;
    restorePlacement_.normalPosition = FirstRestoreRect(GetPlatform().GetWorkArea(), config.minGameWidth, config.minGameHeight);
    restoreKnown_ = true;
  }
  if (CxSkinButton* restore = FirstButtonOfKind(kKindRestore)) restore->ShowWindow(ShowState::kHide);
  if (CxSkinButton* maximise = FirstButtonOfKind(kKindMaximise)) maximise->ShowWindow(ShowState::kShowNormal);
  MoveWindow(restorePlacement_.normalPosition, true);
}

// Full screen keeps the maximised flag, so leaving it returns to the state before. The account
// bar stays as it is.
void CGameDialog::EnterFullScreen() {
  savedPlacement_ = GetWindowPlacement();
  if (!maximised_) restorePlacement_ = savedPlacement_;
  const Rect window = GetWindowRect();
  const Rect clientOnScreen = Rect::At(ClientToScreen(Point{}), GetClientRect().GetSize());
  const Rect fullScreen = FullScreenRect(window, clientOnScreen, GetPlatform().GetScreenSize());
  if (chatButton_) chatButton_->ShowWindow(ShowState::kHide);
  if (toggle_) toggle_->ShowWindow(ShowState::kHide);
  for (const auto& button : titleButtons_) button->ShowWindow(ShowState::kHide);
  if (logo_) logo_->ShowWindow(ShowState::kHide);
  if (browser_) browser_->MoveWindow(Rect::At(Point{}, fullScreen.GetSize()), true);
  ShowWindow(ShowState::kHide);
  fullScreen_ = true;
  // The desktop learns of it while the window is hidden, so the window comes back over panels.
  SetFullScreenState(true);
  SetWindowPlacement(WindowPlacement{ShowState::kShowNormal, fullScreen});
}

void CGameDialog::LeaveFullScreen() {
  // The page leaves its own full screen with the window.
  fullScreenForPage_ = false;
  if (browser_) browser_->LeavePageFullScreen();
  if (toggle_) toggle_->ShowWindow(ShowState::kShowNormal);
  ShowChatButtonIfNamed();
  for (const auto& button : titleButtons_) button->ShowWindow(ShowState::kShowNormal);
  if (logo_) logo_->ShowWindow(ShowState::kShowNormal);
  fullScreen_ = false;
  SetFullScreenState(false);
  MoveWindow(savedPlacement_.normalPosition, true);
  ShowWindow(ShowState::kHide);
  SetWindowPlacement(savedPlacement_);
  if (maximised_) {
    MaximizeWindow();
  } else {
    RestoreWindow();
  }
  // The state may come back at the full-screen size (a work area without panels is the
  // screen), and then no resize lays the children out.
  LayoutControls();
}

// An element of the page asks for the whole screen: the window goes to its full screen (as with
// the full-screen key), so the element covers the screen; when the page leaves it (its own exit,
// or Escape), the window goes back to the state it came from. A window in full screen already
// stays so when the page leaves.
bool CGameDialog::OnPageFullScreen(const BrowserEvent& event, bool entering) {
  if (event.controlId != kBrowserId) return false;
  if (entering) {
    if (!fullScreen_) {
      EnterFullScreen();
      fullScreenForPage_ = true;
    }
    return true;
  }
  if (fullScreenForPage_ && fullScreen_) LeaveFullScreen();
  fullScreenForPage_ = false;
  return true;
}

HitTest CGameDialog::OnNcHitTest(Point screen) {
  if (fullScreen_ || maximised_) return HitTest::kClient;
  return FrameHitTest(screen, GetWindowRect(), pieces_.sizes);
}

void CGameDialog::OnNcLButtonDown(HitTest hit, Point) {
  if (const std::optional<SizingEdge> edge = SizingEdgeOf(hit)) BeginResizeDrag(*edge);
}

bool CGameDialog::OnSetCursor(HitTest hit) {
  SetCursor(SizingCursorOf(hit));
  return true;
}

void CGameDialog::OnSizing(SizingEdge edge, Rect& proposed) {
  Dialog::OnSizing(edge, proposed);
  ClampToMinimum(proposed, minimum_);
}

void CGameDialog::OnLButtonDown(unsigned flags, Point point) {
  SetCapture();
  Dialog::OnLButtonDown(flags, point);
}

void CGameDialog::OnLButtonUp(unsigned flags, Point point) {
  if (HasCapture()) GetPlatform().ReleaseCapture();
  Dialog::OnLButtonUp(flags, point);
}

// While the left button alone is held, the window follows the pointer: the last point seen is
// the one from before the press, so the window keeps the pointer where it was pressed.
void CGameDialog::OnMouseMove(unsigned flags, Point point) {
  if (flags == kMkLButton && !maximised_ && !fullScreen_ && point != lastSeen_) {
    MoveWindow(GetWindowRect().Offset(point.x - lastSeen_.x, point.y - lastSeen_.y), true);
    return;
  }
  lastSeen_ = point;
  Dialog::OnMouseMove(flags, point);
}

}  // namespace mc
