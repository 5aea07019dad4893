#pragma once

#include <memory>
#include <string>

#include "chat/ChatHost.h"
#include "game/GameCommands.h"
#include "game/GameContext.h"
#include "game/GameFrame.h"
#include "game/LoginDlg.h"
#include "game/TitleBar.h"
#include "toolkit/Dialog.h"
#include "web/WebBrowserEx.h"
#include "web/WebPage.h"

namespace mc {

class CGameChatDialog;
class CommandDispatcher;
class GameDialogCallback;

// The window the game runs in: a borderless top-level window whose whole surface the program
// draws. A frame of eight pieces cut from the skin's sprite sheet, the title and the welcome
// line with the player's name, a logo, the configured row of title-bar buttons, the account-bar
// toggle and the chat button, and inside the frame the browser with the game page. It resizes
// by its sides and corners, moves by its title band, and has three display states of
// its own: restored, maximised to the work area (where it opens) and full screen.
//
// The window receives the desktop's messages and hands them to its parts: the frame with its
// display states (GameFrame), the title band (GameTitleBar) and the commands of the menu, the
// function keys and the notification-area icon (GameCommands). It keeps the browser, the
// account bar and the chat window itself, and lays the parts out together. The frame and the
// commands reach the other parts and the page through it, as their host.
class CGameDialog : public Dialog,
                    public AccountBarHost,
                    public ChatHost,
                    public BrowserEventTable,
                    public GameFrameHost,
                    public GameCommandsHost {
 public:
  static constexpr int kBrowserId = 170;

  CGameDialog(Platform& platform, const GameContext& context);
  ~CGameDialog() override;

  // The page the window opens, however long. Set before the window runs.
  void SetGameUrl(const std::string& urlGbk);
  const std::string& GameUrl() const { return gameUrl_; }

  // Display states (the frame's).
  void MaximizeWindow() { frame_.MaximizeWindow(); }
  void RestoreWindow() { frame_.RestoreWindow(); }
  void EnterFullScreen() { frame_.EnterFullScreen(); }
  void LeaveFullScreen() { frame_.LeaveFullScreen(); }
  void ToggleFullScreen() { frame_.ToggleFullScreen(); }
  // Places the title-bar buttons, the chat button and the browser for the window's size.
  void LayoutControls() override;
  // Paints the frame, the title and the welcome line for the display state, and places the
  // account-bar toggle after the welcome line.
  void DrawFrame(Canvas& canvas);

  // What the chat window reports: the agent's name (shown on the chat button, which appears),
  // and a message waiting (the button blinks until it is clicked).
  void ShowAgentName(const std::string& nameGbk) override { titleBar_.ShowAgentName(nameGbk); }
  void StartBlinking() override { titleBar_.StartBlinking(); }
  // F9 to F12 run what the skin binds to them (F1 to F8 stay the page's); true when consumed.
  bool RunFunctionKey(const Message& msg) override { return windowCommands_.RunFunctionKey(msg); }
  // Opens the customer-service chat window on the account's gsurl, hidden, after a login; the
  // window an earlier login opened goes first.
  void OpenChatWindow();

  // AccountBarHost.
  void NavigateGame(const std::string& urlUtf8) override;
  void Restart() override;

  // What the game page's commands do to the window: end it at once with the plain OK ending,
  // give the first customer-service button its link (";" becomes "&"), and put a suffix after
  // the title that the window paints (its taskbar caption stays).
  void EndAtOnce();
  void SetServiceLink(const std::string& linkGbk) { titleBar_.SetServiceLink(linkGbk); }
  void SetTitleSuffix(const std::string& textGbk);

  // The window's commands besides its frame (the commands' part does them).
  void ShowSettingsMenu() { windowCommands_.ShowSettingsMenu(); }
  void RefreshPage() override;
  void ConfirmCleanCache() { windowCommands_.ConfirmCleanCache(); }
  void CleanUrlCache() { windowCommands_.CleanUrlCache(); }
  void HideToTray() { windowCommands_.HideToTray(); }
  void BindFunctionKeys() { windowCommands_.BindFunctionKeys(); }

  // The window's parts and children.
  GameFrame& Frame() override { return frame_; }
  const GameFrame& Frame() const { return frame_; }
  GameTitleBar& TitleBar() override { return titleBar_; }
  const GameTitleBar& TitleBar() const { return titleBar_; }
  GameCommands& WindowCommands() { return windowCommands_; }
  // Runs the page's commands in order; the script object hands each call to it.
  CommandDispatcher& Commands() const { return *commands_; }
  GameDialogCallback& ScriptObject() const { return *scriptObject_; }
  CWebBrowserEx* Browser() const override { return browser_.get(); }
  LoginDlg* AccountBar() const { return accountBar_.get(); }
  bool AccountBarShown() const { return accountBarShown_; }
  bool IsInitialised() const { return initialised_; }

  bool WantsDoubleClicks() const override { return true; }

 protected:
  bool OnInitDialog() override;
  // The close button's command asks like the close request.
  void OnOK() override;
  // Asks whether to end the game; only OK ends the window.
  void OnCancel() override;
  bool OnCommand(int id, int notifyCode) override;
  // Enter and Escape go to the page without closing the window; a double click in the title
  // band toggles maximised and restored.
  bool PreTranslateMessage(const Message& msg) override;
  void OnPaint(Canvas& canvas) override;
  void OnSize(int type, int cx, int cy) override;
  void OnSizing(SizingEdge edge, Rect& proposed) override;
  HitTest OnNcHitTest(Point screen) override;
  void OnNcLButtonDown(HitTest hit, Point screen) override;
  bool OnSetCursor(HitTest hit) override;
  void OnLButtonDown(unsigned flags, Point point) override;
  void OnLButtonUp(unsigned flags, Point point) override;
  void OnMouseMove(unsigned flags, Point point) override;
  void OnTimer(int id) override;
  void OnPostedMessage(unsigned message, uint64_t wParam, uint64_t lParam) override;
  // The game page's own full screen is the window's full screen.
  bool OnPageFullScreen(const BrowserEvent& event, bool entering) override;

 private:
  // The steps of the initialisation; each that can fail stops it.
  bool Initialise();
  bool CreateBrowser(const Rect& workArea);
  void ToggleAccountBar();

  GameContext context_;
  std::string gameUrl_;
  std::unique_ptr<GameDialogCallback> scriptObject_;
  std::unique_ptr<CommandDispatcher> commands_;
  Bitmap icon_;
  std::unique_ptr<CWebBrowserEx> browser_;
  CWebPage page_;
  GameFrame frame_;
  GameTitleBar titleBar_;
  GameCommands windowCommands_;
  bool initialised_ = false;
  std::unique_ptr<LoginDlg> accountBar_;
  bool accountBarShown_ = false;
  std::unique_ptr<CGameChatDialog> chatWindow_;  // made by the first login, ends with this object
};

}  // namespace mc
