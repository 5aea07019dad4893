#pragma once

#include <memory>
#include <string>

#include "chat/ChatContext.h"
#include "platform/Colour.h"
#include "platform/Font.h"
#include "platform/ScriptValue.h"
#include "toolkit/Dialog.h"
#include "ui/EdgePieces.h"
#include "ui/SkinButton.h"
#include "ui/WindowDrag.h"
#include "web/WebBrowserEx.h"
#include "web/WebPage.h"

namespace mc {

class GameChatCallback;

// The customer-service chat: the operator's chat page in a small window of its own, framed by
// the game window's eight edge pieces, with a close button and the agent's name as its title.
// The page reports the agent's name and new messages through its external object; the game
// window's chat button shows the name, blinks for a message, and shows or hides this window.
// It moves by its client area and does not resize. Closing it only hides it.
class CGameChatDialog : public Dialog {
 public:
  static constexpr int kBrowserId = 170;
  static constexpr int kCloseButtonId = 1028;
  static constexpr Size kWindowSize{440, 413};
  static constexpr Point kPosition{500, 400};
  static constexpr Rect kCloseButtonRect{410, 2, 435, 27};
  static constexpr Point kTitleOrigin{5, 5};

  CGameChatDialog(Platform& platform, const ChatContext& context);
  ~CGameChatDialog() override;

  // Makes the window on `pageUrlUtf8` (the address as the account service sent it): without
  // owner, with a taskbar button, on top of the others, at its place and size. It stays hidden
  // until the chat button shows it. False when the window could not be made.
  bool CreateChatWindow(const std::string& pageUrlUtf8);

  // A later login's chat page in this window: back hidden at its place, the browser on the new
  // address. Every view made costs the engine memory it never gives back, so the window and its
  // view last as long as the game window. False when this window has no browser to reuse.
  bool Reopen(const std::string& pageUrlUtf8);

  // What the page reports. Both do nothing unless this is the chat window the chat state names.
  // A name that is not a string, or whose GBK text with its terminating zero passes 256 bytes,
  // is ignored.
  void AgentNameReported(const ScriptValue& name);
  void NewMessageReported();

  // The text painted in the title band: the agent's name, then "正在和您通话".
  std::string TitleText() const;

  // State, for the window's owner and tests.
  const std::string& PageUrl() const { return pageUrl_; }
  CWebBrowserEx* Browser() const { return browser_.get(); }
  CxSkinButton* CloseButton() const { return closeButton_.get(); }
  const EdgePieces& Pieces() const { return pieces_; }
  const Font& TitleFont() const { return titleFont_; }
  GameChatCallback& ScriptObject() const { return *scriptObject_; }

 protected:
  bool OnInitDialog() override;
  bool OnCommand(int id, int notifyCode) override;
  // Enter does nothing; Escape and the desktop's close request hide the window as its close
  // button does.
  void OnOK() override;
  void OnCancel() override;
  // The game window's function keys work while the player types here.
  bool PreTranslateMessage(const Message& msg) override;
  void OnPaint(Canvas& canvas) override;
  // The frame shows the resize cursors, but a press on it does nothing: the window keeps its size.
  HitTest OnNcHitTest(Point screen) override;
  bool OnSetCursor(HitTest hit) override;
  void OnLButtonDown(unsigned flags, Point point) override;
  void OnLButtonUp(unsigned flags, Point point) override;
  void OnMouseMove(unsigned flags, Point point) override;

 private:
  // The steps of the initialisation; each that can fail stops it.
  bool Initialise();
  bool CreateCloseButton();
  bool CreateBrowser();
  // The browser fills the window inside the frame.
  void LayoutBrowser();
  void Close();
  bool IsCurrentChatWindow() const;

  ChatContext context_;
  std::string pageUrl_;
  std::unique_ptr<GameChatCallback> scriptObject_;
  std::unique_ptr<CWebBrowserEx> browser_;
  CWebPage page_;
  std::unique_ptr<CxSkinButton> closeButton_;
  EdgePieces pieces_;
  Font titleFont_;
  Colour titleColour_;
  WindowDrag drag_;
};

}  // namespace mc
