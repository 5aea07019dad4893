// The demo game's identity: names, captions and the launcher's links, used by
// both the artwork and cg.txt. Texts are UTF-8 here; cg.txt is written in GBK.
#pragma once

#include <vector>

#include "Geometry.h"

namespace skingen {

inline constexpr const char* kGameName = "苍穹之城";
inline constexpr const char* kGameSubtitle = "CITY OF THE SKY";
inline constexpr const char* kClientVersion = "1.34";

// Launcher link types, as cg.txt numbers them.
enum LinkType { kLinkOpen = 1, kLinkMinimise = 2, kLinkClose = 3, kLinkPage = 4 };

struct LauncherLink {
  int number;  // N of the [linkN] section
  int type;
  Rect rect;            // page rectangle, or where the button's picture goes
  const char* caption;  // drawn into the picture of a type 1 button
  const char* path;     // appended to the base URL; nullptr: the url is empty
};

// Sections 1 to 7 are counted; section 4 is left out on purpose, so the
// client skips a missing section as it does for the shipped configuration.
inline constexpr int kLinkCount = 7;

inline std::vector<LauncherLink> launcher_links() {
  const int row_width = 3 * kLinkButtonWidth + 2 * kLinkButtonGap;
  const int x0 = kLoginPage.x + (kLoginPage.w - row_width) / 2;
  auto button_at = [&](int i) {
    return Rect{x0 + i * (kLinkButtonWidth + kLinkButtonGap), kLinkButtonTop, kLinkButtonWidth, kLinkButtonHeight};
  };
  return {
      {1, kLinkOpen, button_at(0), "官方网站", "/"},           {2, kLinkOpen, button_at(1), "游戏论坛", "/forum"},
      {3, kLinkOpen, button_at(2), "客服中心", "/service"},    {5, kLinkPage, kLoginPage, nullptr, "/login"},
      {6, kLinkMinimise, kLauncherMinimise, nullptr, nullptr}, {7, kLinkClose, kLauncherClose, nullptr, nullptr},
  };
}

}  // namespace skingen
