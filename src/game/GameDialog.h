#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chat/ChatHost.h"
#include "game/FunctionKeys.h"
#include "game/GameContext.h"
#include "game/LoginDlg.h"
#include "platform/Font.h"
#include "platform/MessageBox.h"
#include "toolkit/Dialog.h"
#include "toolkit/StaticPicture.h"
#include "toolkit/TrayIcon.h"
#include "ui/EdgePieces.h"
#include "ui/SkinButton.h"
#include "web/WebBrowserEx.h"
#include "web/WebPage.h"

namespace mc {

class CGameChatDialog;
class CommandDispatcher;
class GameDialogCallback;
struct GameButtonEntry;

// The window the game runs in: a borderless top-level window whose whole surface the program
// draws. A frame of eight pieces cut from the skin's sprite sheet, the title and the welcome
// line with the player's name, a logo, the configured row of title-bar buttons, the account-bar
// toggle and the chat button, and inside the frame the browser with the game page. It resizes
// by its sides and corners, moves by its title band, and has three display states of
// its own: restored, maximised to the work area (where it opens) and full screen.
class CGameDialog : public Dialog, public AccountBarHost, public ChatHost, public BrowserEventTable {
 public:
  static constexpr int kBrowserId = 170;
  static constexpr int kTitleButtonIdBase = 180;  // + the button's kind
  static constexpr int kAccountBarToggleId = 193;
  static constexpr int kChatButtonId = 194;
  static constexpr int kLogoId = 300;
  // Kinds of configured title-bar buttons.
  static constexpr int kKindLink = 1;
  static constexpr int kKindClose = 5;
  static constexpr int kKindMaximise = 6;
  static constexpr int kKindMinimise = 7;
  static constexpr int kKindBossKey = 8;
  static constexpr int kKindRestore = 10;
  static constexpr int kKindSettings = 11;
  static constexpr int kKindServiceLink = 12;
  // The title holds this many bytes with its terminating zero.
  static constexpr size_t kTitleField = 256;
  // The chat button's blinking: its caption changes at most this often, checked every tick.
  static constexpr int kBlinkTimerId = 1;
  static constexpr unsigned kBlinkTickMs = 10;
  static constexpr uint32_t kBlinkPeriodMs = 500;

  CGameDialog(Platform& platform, const GameContext& context);
  ~CGameDialog() override;

  // The page the window opens, however long. Set before the window runs.
  void SetGameUrl(const std::string& urlGbk);
  const std::string& GameUrl() const { return gameUrl_; }

  // Display states.
  void MaximizeWindow();
  void RestoreWindow();
  void EnterFullScreen();
  void LeaveFullScreen();
  // Places the title-bar buttons, the chat button and the browser for the window's size.
  void LayoutControls();
  // Paints the frame, the title and the welcome line for the display state, and places the
  // account-bar toggle after the welcome line.
  void DrawFrame(Canvas& canvas);

  // What the chat window reports: the agent's name (shown on the chat button, which appears),
  // and a message waiting (the button blinks until it is clicked).
  void ShowAgentName(const std::string& nameGbk) override;
  void StartBlinking() override;
  // F9 to F12 run what the skin binds to them (F1 to F8 stay the page's); true when consumed.
  bool RunFunctionKey(const Message& msg) override;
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
  void SetServiceLink(const std::string& linkGbk);
  void SetTitleSuffix(const std::string& textGbk);
  // Runs the page's commands in order; the script object hands each call to it.
  CommandDispatcher& Commands() const { return *commands_; }

  // State, for the window's owner and tests.
  bool IsInitialised() const { return initialised_; }
  bool IsMaximised() const { return maximised_; }
  bool IsFullScreen() const { return fullScreen_; }
  // Full screen entered because the page asked for it (it ends when the page's does).
  bool IsFullScreenForPage() const { return fullScreenForPage_; }
  Size MinimumSize() const { return minimum_; }
  const EdgeSizes& EdgeSizesOf() const { return pieces_.sizes; }
  const EdgePieces& Pieces() const { return pieces_; }
  CWebBrowserEx* Browser() const { return browser_.get(); }
  const std::vector<std::unique_ptr<CxSkinButton>>& TitleButtons() const { return titleButtons_; }
  CxSkinButton* AccountBarToggle() const { return toggle_.get(); }
  CxSkinButton* ChatButton() const { return chatButton_.get(); }
  StaticPicture* Logo() const { return logo_.get(); }
  LoginDlg* AccountBar() const { return accountBar_.get(); }
  bool AccountBarShown() const { return accountBarShown_; }
  const std::string& TitleText() const { return titleText_; }
  const Font& TitleFont() const { return titleFont_; }
  bool IsBlinking() const { return blink_; }
  const WindowPlacement& RestorePlacement() const { return restorePlacement_; }
  GameDialogCallback& ScriptObject() const { return *scriptObject_; }

  // The boss key's icon in the notification area: its id and the message its mouse events come as.
  static constexpr unsigned kTrayIconId = 128;
  static constexpr unsigned kTrayMessage = 2025;
  // The window's questions: OK and Cancel with Cancel as the default, above every other window.
  static constexpr unsigned kQuestionStyle = kMbOkCancel | kMbDefButton2 | kMbSystemModal | kMbTaskModal;
  // The window's commands besides its frame: the settings menu and what its items do, the boss
  // key, cache cleaning, and the function keys that the skin binds.
  void ShowSettingsMenu();
  void RefreshPage();
  void ToggleFullScreen();
  // Asks first; only OK cleans the cache.
  void ConfirmCleanCache();
  void CleanUrlCache();
  // Hides the window and silences its page; ShowFromTray brings both back.
  void HideToTray();
  void ShowFromTray();
  void BindFunctionKeys();
  const FunctionKeyTable& FunctionKeys() const { return functionKeys_; }
  const TrayIcon& TrayIconOf() const { return trayIcon_; }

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
  bool CreateTitleButtons(const Bitmap& sheet, const Rect& workArea);
  bool CreateAccountBarToggle();
  bool CreateChatButton();
  bool CreateLogo();

  // The first configured button of `kind`, or null.
  CxSkinButton* FirstButtonOfKind(int kind) const;
  void ShowChatButtonIfNamed();
  void ToggleAccountBar();
  void ChatButtonClicked();
  void Blink();
  // Commands: the settings menu's items, the key rules, the notification-area icon's events.
  bool RunMenuCommand(int id);
  void RunAction(GameAction action);
  bool OnTrayMessage(unsigned message, uint64_t wParam, uint64_t lParam);
  void OnTrayNotify(uint64_t iconId, MessageKind mouse);
  void ShowTrayMenu();
  std::string WelcomeLine() const;

  GameContext context_;
  std::string gameUrl_;
  std::unique_ptr<GameDialogCallback> scriptObject_;
  std::unique_ptr<CommandDispatcher> commands_;
  Bitmap icon_;
  std::unique_ptr<CWebBrowserEx> browser_;
  CWebPage page_;
  std::vector<std::unique_ptr<CxSkinButton>> titleButtons_;
  std::unique_ptr<StaticPicture> logo_;
  EdgePieces pieces_;
  WindowPlacement savedPlacement_;    // taken when full screen was entered
  WindowPlacement restorePlacement_;  // where restoring goes
  std::string titleText_;
  Font titleFont_;
  Font welcomeFont_;
  int welcomeCharWidth_ = 0;  // the welcome font's average character width, measured once
  Colour titleColour_;
  Size minimum_;
  bool fullScreen_ = false;
  bool fullScreenForPage_ = false;
  bool maximised_ = false;
  bool initialised_ = false;
  bool restoreKnown_ = false;
  std::unique_ptr<LoginDlg> accountBar_;
  bool accountBarShown_ = false;
  std::unique_ptr<CxSkinButton> toggle_;
  Size toggleSize_;
  std::unique_ptr<CxSkinButton> chatButton_;
  bool blink_ = false;
  bool blinkPhase_ = false;
  std::optional<uint32_t> nextBlink_;  // set by the first tick
  Point lastSeen_;                     // the drag's last client point seen while not dragging
  FunctionKeyTable functionKeys_{};    // bound at the end of the initialisation
  TrayIcon trayIcon_;                  // there from a boss key until the icon's menu closes
  std::unique_ptr<CGameChatDialog> chatWindow_;  // made by the first login, ends with this object
};

}  // namespace mc
