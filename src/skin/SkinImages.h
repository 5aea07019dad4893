#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bitmap.h"

namespace mc {

class Platform;
class PictureBudget;
struct Configuration;

// Names of the pictures a skin package holds.
namespace entry {
inline constexpr const char* kLauncherBackground = "config/main1.png";
inline constexpr const char* kStyleSheet = "config/style.png";
inline constexpr const char* kLogo = "config/logo.png";
}  // namespace entry

enum class PictureError { kNone, kUndecodable, kOverBudget };

// Decodes the PNG bytes of entry `name`, charging the decoded size to `budget` under that name.
// A picture that would overrun the budget is refused before anything is decoded, and is then as
// unreadable as bytes that do not decode. The client and the skin tool both decode through here.
std::optional<Bitmap> DecodeSkinPicture(const std::string& name, const std::vector<uint8_t>& bytes,
                                        PictureBudget& budget, PictureError* error = nullptr);

// The launcher's background. A missing entry, and bytes that do not decode (or do not fit the
// picture budget), show the start-up message "读取图片失败" and give empty: a launcher without
// its background would open as nothing at all.
std::optional<Bitmap> LoadLauncherBackground(const Configuration& config, Platform& platform);
// LoadLauncherBackground in two steps, so that the decoding can run on another thread: the
// decoding alone (empty on any failure; it reads the package and charges the picture budget, so
// nothing else may do either meanwhile), then on the user-interface thread the message for a
// background that did not come.
std::optional<Bitmap> DecodeLauncherBackground(const Configuration& config);
void ShowLauncherBackgroundFailed(Platform& platform);

// A picture for a button or a frame. Missing entry: the start-up message and empty; bytes that
// do not decode, or do not fit the picture budget: empty, without a message.
std::optional<Bitmap> LoadSkinImage(const Configuration& config, Platform& platform, const std::string& name);

// A plain copy of the rectangle (x, y, width, height) of `source`. Parts of the rectangle that
// lie outside the source come out transparent black; an empty rectangle, or one with a side
// longer than a control may be (kMaxControlSide), gives an empty bitmap.
Bitmap CutOut(const Bitmap& source, int x, int y, int width, int height);

// CutOut, charged to the skin's picture budget under the rectangle: windows that cut the same
// rectangle again pay nothing more. Empty when the budget has no room for it.
Bitmap ChargedCutOut(const Configuration& config, const Bitmap& source, int x, int y, int width, int height);

// "config/%d_n.png" / "config/%d_d.png" for link section N.
std::string LinkImageName(int n, bool pressed);

}  // namespace mc
