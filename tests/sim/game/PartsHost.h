#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "game/GameCommands.h"
#include "game/GameFrame.h"
#include "game/TitleBar.h"
#include "sim/game/GameTestSupport.h"
#include "toolkit/Dialog.h"
#include "web/WebBrowserEx.h"

namespace mc::test {

// The smallest window that hosts the game window's frame and commands: a dialog of the game
// window's template with a title band and a page, without account bar, chat window, script
// object or page commands. Made, it covers the work area with the frame's pieces cut from the
// skin's sheet, its minimum the configured one, the keys bound, and goes maximised as the game
// window does. It hands the frame its non-client, sizing, pointer, double-click and paint
// messages and the commands its keys, commands and posted messages; it does not lay its
// children out or load pages, but counts how often the parts ask it to.
class PartsHost : public Dialog, public GameFrameHost, public GameCommandsHost {
 public:
  static constexpr int kPageId = 170;

  PartsHost(Platform& platform, const GameContext& shared);
  ~PartsHost() override;

  GameFrame& Frame() override { return frame; }
  GameTitleBar& TitleBar() override { return titleBar; }
  CWebBrowserEx* Browser() const override { return page.get(); }
  void LayoutControls() override { ++layouts; }
  void RefreshPage() override { ++refreshes; }
  bool WantsDoubleClicks() const override { return true; }

  GameContext context;
  GameTitleBar titleBar;
  GameFrame frame;
  GameCommands commands;
  std::unique_ptr<CWebBrowserEx> page;
  int layouts = 0;
  int refreshes = 0;
  std::vector<std::pair<int, int>> otherCommands;  // id and notification of what no part took

 protected:
  bool OnInitDialog() override;
  bool OnCommand(int id, int notifyCode) override;
  bool PreTranslateMessage(const Message& msg) override;
  void OnPostedMessage(unsigned message, uint64_t wParam, uint64_t lParam) override;
  void OnPaint(Canvas& canvas) override { frame.PaintPieces(canvas, GetClientRect().GetSize()); }
  HitTest OnNcHitTest(Point screen) override { return frame.OnNcHitTest(screen); }
  void OnNcLButtonDown(HitTest hit, Point) override { frame.OnNcLButtonDown(hit); }
  void OnSizing(SizingEdge, Rect& proposed) override { frame.OnSizing(proposed); }
  void OnLButtonDown(unsigned, Point) override { frame.OnLButtonDown(); }
  void OnLButtonUp(unsigned, Point) override { frame.OnLButtonUp(); }
  void OnMouseMove(unsigned flags, Point point) override { frame.OnMouseMove(flags, point); }
};

// Runs a parts host made from the machine's skin and state modally on its desktop; `body` runs
// as the user's first action, and the window ends after it unless it ended itself. Returns the
// modal result.
int RunHost(GameMachine& m, const std::function<void(PartsHost&)>& body);

}  // namespace mc::test
