#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/GameContext.h"
#include "game/GameGeometry.h"
#include "platform/Colour.h"
#include "platform/Font.h"
#include "platform/Geometry.h"
#include "toolkit/StaticPicture.h"
#include "ui/SkinButton.h"

namespace mc {

class Bitmap;
class Canvas;
class Dialog;

// The game window's title band, apart from the frame it lies on: the configured row of
// title-bar buttons cut from the sprite sheet, the title and the welcome line with the player's
// name, the logo, the account-bar toggle after the welcome line, and the chat button, which
// carries the agent's name and blinks while a message waits. The window makes the children
// through this object, hands it its timer and the clicks of the chat button, and says which
// display state it is in.
class GameTitleBar {
 public:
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

  // `window` is the game window, parent of every control made here; it outlives this object.
  GameTitleBar(Dialog& window, const GameContext& context);
  GameTitleBar(const GameTitleBar&) = delete;
  GameTitleBar& operator=(const GameTitleBar&) = delete;

  // The fonts of the title and the welcome line: the desktop's menu font, bold.
  void LoadFonts();
  // Makes the buttons, the toggle, the chat button (hidden until an agent is named) and the
  // logo, in that order, and then takes the configured title. A step that fails stops there.
  bool Create(const Bitmap& sheet, const Rect& workArea);

  // Places the title-bar buttons and the chat button for a window `windowWidth` wide in `state`
  // whose right frame side is `rightSide` wide.
  void Layout(int windowWidth, FrameState state, int rightSide);
  // Paints the title and the welcome line, and places the toggle after the line. The line and
  // the toggle end before the first control on their row to the right, else at `rightEnd`, the
  // frame's inner right edge.
  void Paint(Canvas& canvas, int rightEnd);

  // What the display states show: maximised, the restore button in place of the maximise
  // button; restored, the other way round; full screen, nothing of the band, until its end.
  void ShowMaximised();
  void ShowRestored();
  void HideForFullScreen();
  void ShowAfterFullScreen();

  // The chat window's reports: the agent's name (on the chat button, which appears unless the
  // band is hidden) and a message waiting (the button blinks until it is clicked).
  void ShowAgentName(const std::string& nameGbk);
  void StartBlinking();
  // The window's timer; true when it was the blinking's.
  bool OnTimer(int id);
  // Stops the blinking and shows or hides the chat window.
  void ChatButtonClicked();

  // The page's commands: the first customer-service button's link (";" becomes "&"), and a
  // suffix after the painted title.
  void SetServiceLink(const std::string& linkGbk);
  void SetTitleSuffix(const std::string& textGbk);

  // The first configured button of `kind`, or null.
  CxSkinButton* FirstButtonOfKind(int kind) const;
  const std::vector<std::unique_ptr<CxSkinButton>>& Buttons() const { return buttons_; }
  CxSkinButton* AccountBarToggle() const { return toggle_.get(); }
  CxSkinButton* ChatButton() const { return chatButton_.get(); }
  StaticPicture* Logo() const { return logo_.get(); }
  const std::string& TitleText() const { return titleText_; }
  const Font& TitleFont() const { return titleFont_; }
  bool IsBlinking() const { return blink_; }

 private:
  struct FixedButton {
    std::unique_ptr<CxSkinButton> button;
    Size normalSize;
  };
  FixedButton MakeFixedButton(const char* normalEntry, const char* pressedEntry, const Rect& rect, int id,
                              std::string_view tipUtf8);
  bool CreateButtons(const Bitmap& sheet, const Rect& workArea);
  bool CreateAccountBarToggle();
  bool CreateChatButton();
  bool CreateLogo();
  void ShowChatButtonIfNamed();
  void Blink();
  std::string WelcomeLine() const;

  Dialog& window_;
  GameContext context_;
  std::vector<std::unique_ptr<CxSkinButton>> buttons_;
  std::unique_ptr<StaticPicture> logo_;
  std::unique_ptr<CxSkinButton> toggle_;
  Size toggleSize_;
  std::unique_ptr<CxSkinButton> chatButton_;
  std::string titleText_;
  Font titleFont_;
  Font welcomeFont_;
  int welcomeCharWidth_ = 0;  // the welcome font's average character width, measured once
  Colour titleColour_;
  bool hidden_ = false;  // full screen hides the band
  bool blink_ = false;
  bool blinkPhase_ = false;
  std::optional<uint32_t> nextBlink_;  // set by the first tick
};

}  // namespace mc
