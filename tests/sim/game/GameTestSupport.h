#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "backends/sim/SimPlatform.h"
#include "game/GameDialog.h"
#include "skin/Configuration.h"
#include "state/AccountState.h"
#include "state/ChatState.h"
#include "unit/support/SkinFixture.h"
#include "unit/support/TempDir.h"

namespace mc::test {

// The sprite sheet of the game skin: the eight frame pieces side by side, each of one colour
// and with corners of different sizes, then a title-bar button picture in three states.
struct GameSkinArt {
  static constexpr Size kPieces[8] = {{12, 30}, {4, 30}, {20, 30}, {4, 4}, {3, 4}, {6, 5}, {4, 5}, {8, 5}};
  static constexpr uint32_t kPieceRgb[8] = {0x100000, 0x200000, 0x300000, 0x400000,
                                            0x500000, 0x600000, 0x700000, 0x800000};
  static constexpr Size kButton{20, 18};
  static constexpr int kButtonGap = 2;
  static constexpr uint32_t kButtonRgb[3] = {0x00A000, 0x00B000, 0x00C000};  // normal, pressed, hover
  static constexpr int kButtonPicture = 9;                                   // gamePic9
};

// cg.txt (GBK) for the game window: UTF-8 [global] lines after the frame's and the sheet's,
// then `sections` as they are (UTF-8); gameButtonCount counts the button sections unless
// `extraGlobal` sets it. The default title-bar row has close (-28), maximise and
// restore (-56) and minimise (-84), all on gamePic9.
std::string GameCg(const std::string& extraGlobal = "", const std::string& sections = "");
std::string DefaultButtons();
// The skin: GameCg's configuration, the sheet, and every other picture the window loads.
Entries GameEntries(const std::string& cgTxt);

// A client installed with a skin on a sim desktop whose work area is 1920 x 1040 in a 1920 x
// 1080 screen, its configuration read as the program reads it, and the state the game window
// shares.
class GameMachine {
 public:
  explicit GameMachine(const Entries& entries);

  // Runs the game window modally; `body` runs as the user's first action, and the window ends
  // after it unless it ended itself. Returns the modal result.
  int Run(const std::function<void(CGameDialog&)>& body);
  // Runs another window of the game modally on this desktop, as Run does the game window.
  int RunModal(Dialog& window, const std::function<void()>& body);
  GameContext Context() { return GameContext{config, account, chat}; }
  // The window while it runs.
  CGameDialog& Game() const { return *game_; }

  // Clicks the middle of a window, as the user would.
  void ClickOn(const Window& window);
  Point Centre(const Window& window) const;

  TempDir dir;
  SimPlatform platform;
  Configuration config;
  AccountState account;
  ChatState chat;
  bool configured = false;
  std::string gameUrl = "http://127.0.0.1:1/game?server=1";  // the page the window opens

 private:
  std::unique_ptr<CGameDialog> game_;
};

// The button with control id `id` among the window's configured buttons, the nth such.
CxSkinButton* ButtonWithId(const CGameDialog& game, int id, int nth = 0);

}  // namespace mc::test
