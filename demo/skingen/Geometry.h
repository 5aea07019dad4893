// Geometry shared by the artwork and cg.txt. Every position that both the
// pictures and the configuration depend on lives here, so the two cannot drift.
#pragma once

#include <vector>

namespace skingen {

struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  constexpr int right() const { return x + w; }
  constexpr int bottom() const { return y + h; }
};

// ---- Title band -----------------------------------------------------------
// One band design is used by the game window's top bar, the chat window's top
// bar (same frame pieces) and the launcher's header, so that pictures cut to
// sit on it (chat/launcher close button, chat button, toggle, logo) match it
// in all three places.
inline constexpr int kBandHeight = 32;
// Rows of the band that buttons may cover: the gradient between the top
// border lines and the bottom accent lines.
inline constexpr int kBandButtonTop = 3;
inline constexpr int kBandButtonBottom = 29;

// ---- Launcher (config/main1.png) ------------------------------------------
inline constexpr int kLauncherWidth = 1136;
inline constexpr int kLauncherHeight = 702;
// The opaque rounded body; everything outside is transparent (apart from a
// faint shadow and the crest, which rises above the body's top edge).
inline constexpr Rect kLauncherBody{16, 40, 1104, 646};
inline constexpr double kLauncherBodyRadius = 16.0;
inline constexpr int kLauncherBandTop = kLauncherBody.y;
inline constexpr int kLauncherFooterTop = 648;
// The embedded login page (the type 4 link).
inline constexpr Rect kLoginPage{348, 244, 440, 320};
// The decorated panel around it; its header carries a caption.
inline constexpr Rect kLoginPanel{kLoginPage.x - 14, kLoginPage.y - 38, kLoginPage.w + 28, kLoginPage.h + 38 + 14};
// Launcher buttons (types 1 to 3). The close button sits on the band at the
// same height as the chat window's close button (band row 2), because both use
// config/7_n.png and config/7_d.png.
inline constexpr int kSmallButtonSize = 25;
inline constexpr int kChatCloseBandRow = 2;
inline constexpr Rect kLauncherClose{kLauncherBody.right() - 8 - kSmallButtonSize, kLauncherBandTop + kChatCloseBandRow,
                                     kSmallButtonSize, kSmallButtonSize};
inline constexpr Rect kLauncherMinimise{kLauncherClose.x - kSmallButtonSize - 2, kLauncherClose.y, kSmallButtonSize,
                                        kSmallButtonSize};
inline constexpr int kLinkButtonWidth = 124;
inline constexpr int kLinkButtonHeight = 38;
inline constexpr int kLinkButtonGap = 16;
inline constexpr int kLinkButtonTop = kLoginPanel.bottom() + 14;

// ---- Game window frame (gamePic rectangles of config/style.png) ------------
inline constexpr int kFrameSide = 4;          // left and right sides, bottom bar
inline constexpr int kFrameTopCorner = 8;     // width of the top corners
inline constexpr int kFrameBottomCorner = 8;  // bottom corners, square

// Positions inside the game window's band.
inline constexpr int kLogoX = 8;
inline constexpr int kLogoY = 4;
inline constexpr int kLogoSize = 24;
inline constexpr int kTitleX = 38;
inline constexpr int kTitleY = 9;
inline constexpr int kLoginDescX = 250;
inline constexpr int kLoginDescY = 9;
// The account-bar toggle is placed at loginDescY - 1 by the client.
inline constexpr int kToggleSize = 18;
inline constexpr int kToggleBandRow = kLoginDescY - 1;
// The chat button is placed at top 3, 100 x 20 by the client.
inline constexpr int kChatButtonWidth = 100;
inline constexpr int kChatButtonHeight = 20;
inline constexpr int kChatButtonBandRow = 3;

// Title-bar buttons: all sit at y 3 and are stacked normal / pressed / hover
// in the sprite sheet with this gap.
inline constexpr int kTitleButtonY = 3;
inline constexpr int kIconButtonWidth = 28;
inline constexpr int kIconButtonHeight = 26;
inline constexpr int kWideButtonWidth = 44;
inline constexpr int kButtonInterval = 3;

// ---- Account bar ------------------------------------------------------------
// The client places the logout button at x 250..300, y 10..40 and the
// change-server button at (240, 34) with the size of its picture.
inline constexpr int kAccountBarWidth = 320;
inline constexpr int kAccountBarHeight = 66;
inline constexpr Rect kLogoutButton{250, 10, 50, 30};
inline constexpr int kLogoutFaceHeight = 24;  // the rest stays background
inline constexpr Rect kChangeServerButton{240, 34, 60, 24};

// ---- Sprite sheet -----------------------------------------------------------
enum class Sprite {
  Close,
  Maximise,
  Restore,
  Minimise,
  BossKey,
  Settings,
  TextButton,
  FrameTopLeft,
  FrameTop,
  FrameTopRight,
  FrameLeft,
  FrameRight,
  FrameBottomLeft,
  FrameBottom,
  FrameBottomRight,
};

struct SpriteEntry {
  Sprite sprite;
  Rect rect;     // the first (normal) picture
  int interval;  // gap between stacked state pictures
  int states;    // 3 for buttons, 1 for frame pieces
  Rect extent() const { return {rect.x, rect.y, rect.w, states * rect.h + (states - 1) * interval}; }
};

struct SpriteSheet {
  int width = 0;
  int height = 0;
  std::vector<SpriteEntry> entries;  // entry i is gamePic(i + 1)
  int number(Sprite s) const;        // gamePic number, from 1
  const SpriteEntry& entry(Sprite s) const;
};

// Packs the pictures into rows; the order of `entries` is the gamePic order.
SpriteSheet make_sprite_sheet();

}  // namespace skingen
