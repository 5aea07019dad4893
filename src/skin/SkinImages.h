#pragma once

#include <optional>
#include <string>

#include "platform/Bitmap.h"

namespace mc {

class Platform;
struct Configuration;

// Names of the pictures a skin package holds.
namespace entry {
inline constexpr const char* kLauncherBackground = "config/main1.png";
inline constexpr const char* kStyleSheet = "config/style.png";
inline constexpr const char* kLogo = "config/logo.png";
}  // namespace entry

// The launcher's background. Missing entry: the start-up message and empty. Bytes that do not
// decode give an empty (0 x 0) bitmap: the launcher then has nothing to show, but the load
// itself succeeds.
std::optional<Bitmap> LoadLauncherBackground(const Configuration& config, Platform& platform);

// A picture for a button or a frame. Missing entry: the start-up message and empty; bytes that
// do not decode: empty, without a message.
std::optional<Bitmap> LoadSkinImage(const Configuration& config, Platform& platform, const std::string& name);

// A plain copy of the rectangle (x, y, width, height) of `source`. Parts of the rectangle that
// lie outside the source come out transparent black; an empty or
// absurdly large rectangle gives an empty bitmap.
Bitmap CutOut(const Bitmap& source, int x, int y, int width, int height);

// "config/%d_n.png" / "config/%d_d.png" for link section N.
std::string LinkImageName(int n, bool pressed);

}  // namespace mc
