#pragma once

#include <utility>

#include "game/GameGeometry.h"
#include "platform/Geometry.h"
#include "platform/Message.h"
#include "platform/NonClient.h"
#include "toolkit/Window.h"
#include "ui/EdgePieces.h"
#include "ui/WindowDrag.h"

namespace mc {

class Canvas;
class CWebBrowserEx;
class GameTitleBar;
struct Configuration;

// What the frame needs of the window it frames besides the window's own operations: the title
// band, which shows what each state shows, the page, which covers the screen in full screen,
// and the layout of the window's children after full screen.
class GameFrameHost {
 public:
  virtual GameTitleBar& TitleBar() = 0;
  // Null while the window has no page.
  virtual CWebBrowserEx* Browser() const = 0;
  virtual void LayoutControls() = 0;

 protected:
  ~GameFrameHost() = default;
};

// The game window's frame and its three display states: restored (the whole frame, which
// resizes by its sides and corners and drags by the client area), maximised to the work area
// (where the window opens; only the title band is drawn) and full screen (the page over the
// whole screen, no frame). Not the desktop's maximised state: every state is shown normally
// with a rectangle of its own, so the state alone decides whether the frame sizes and drags.
// The window hands its non-client, sizing and pointer messages here; the states place the
// window and show or hide the title band through the host.
class GameFrame {
 public:
  // `window` is the framed window and `host` the rest of it; both outlive this object (the game
  // window is both, and owns it).
  GameFrame(Window& window, GameFrameHost& host, const Configuration& config);
  GameFrame(const GameFrame&) = delete;
  GameFrame& operator=(const GameFrame&) = delete;

  // What the initialisation gives the frame: its pieces, and the smallest size sizing leaves.
  void SetPieces(EdgePieces pieces) { pieces_ = std::move(pieces); }
  void SetMinimumSize(Size minimum) { minimum_ = minimum; }

  void MaximizeWindow();
  void RestoreWindow();
  // Full screen keeps the maximised flag, so leaving it returns to the state before.
  void EnterFullScreen();
  void LeaveFullScreen();
  void ToggleFullScreen();
  // The page's own full screen: entering it enters the window's; leaving it leaves the window's
  // only when the page's entered it.
  void PageFullScreen(bool entering);

  HitTest OnNcHitTest(Point screen) const;
  // A press on a side or corner starts the desktop's sizing loop for that edge.
  void OnNcLButtonDown(HitTest hit);
  void OnSizing(Rect& proposed) const;
  // A double click in the title band toggles maximised and restored; true when it did.
  bool OnDoubleClick(const Message& msg);
  void OnLButtonDown() { drag_.ButtonDown(); }
  void OnLButtonUp() { drag_.ButtonUp(); }
  // True when the move dragged the window.
  bool OnMouseMove(unsigned flags, Point point);

  // Paints the pieces for the state on a client area of `client`.
  void PaintPieces(Canvas& canvas, Size client) const;

  FrameState State() const;
  bool IsMaximised() const { return maximised_; }
  bool IsFullScreen() const { return fullScreen_; }
  // Full screen entered because the page asked for it (it ends when the page's does).
  bool IsFullScreenForPage() const { return fullScreenForPage_; }
  Size MinimumSize() const { return minimum_; }
  const EdgePieces& Pieces() const { return pieces_; }
  const EdgeSizes& Sizes() const { return pieces_.sizes; }
  const WindowPlacement& RestorePlacement() const { return restorePlacement_; }

 private:
  Window& window_;
  GameFrameHost& host_;
  const Configuration& config_;
  EdgePieces pieces_;
  WindowDrag drag_;
  Size minimum_;
  WindowPlacement savedPlacement_;    // taken when full screen was entered
  WindowPlacement restorePlacement_;  // where restoring goes
  bool restoreKnown_ = false;
  bool maximised_ = false;
  bool fullScreen_ = false;
  bool fullScreenForPage_ = false;
};

}  // namespace mc
