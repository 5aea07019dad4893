/*
 * Turns entries of the skin package into bitmaps and cuts rectangles out of them, with both kinds
 * of result counted against the one picture budget held by the configuration. An entry's bytes
 * come from ReadSkinItem and go through DecodeSkinPicture, which asks the budget first, decodes,
 * and charges last. Cut-outs follow the same order in ChargedCutOut. Failures come back as an
 * empty optional or an empty bitmap, and the message box is raised by the Load functions or by
 * ShowLauncherBackgroundFailed, so decoding itself needs no Platform.
 */
#include "skin/SkinImages.h"

#include "platform/MessageBox.h"
#include "platform/Platform.h"
#include "platform/Png.h"
#include "res/Texts.h"
#include "skin/Configuration.h"
#include "skin/ControlBounds.h"
#include "skin/PictureBudget.h"
#include "skin/SkinPackage.h"

namespace mc {
namespace {

void ShowReadImageFailed(Platform& platform) {
  platform.MessageBox(nullptr, text::Gbk(text::kReadImageFailed), text::Gbk(text::kCaptionStartFailed), kMbOk);
}

std::optional<std::vector<uint8_t>> ReadOrComplain(const Configuration& config, Platform& platform,
                                                   const std::string& name) {
  auto bytes = ReadSkinItem(config, name);
  if (!bytes) ShowReadImageFailed(platform);
  return bytes;
}

}  // namespace

std::optional<Bitmap> DecodeSkinPicture(const std::string& name, const std::vector<uint8_t>& bytes,
                                        PictureBudget& budget, PictureError* error) {
  auto fail = [error](PictureError e) -> std::optional<Bitmap> {
    if (error != nullptr) *error = e;
    return std::nullopt;
  };
  const auto size = PngSize(bytes.data(), bytes.size());
  if (!size) return fail(PictureError::kUndecodable);
  // Widened before multiplying: 65536 x 65536 would wrap to 0 in 32 bits and pass the budget
  // check.
  const uint64_t pixels = uint64_t{size->width} * size->height;
  if (!budget.Fits(name, pixels)) return fail(PictureError::kOverBudget);
  auto bitmap = DecodePng(bytes.data(), bytes.size());
  if (!bitmap) return fail(PictureError::kUndecodable);
  // Charged after the decode has succeeded, so a picture that fails to decode uses up none of the
  // budget.
  budget.Charge(name, pixels);
  if (error != nullptr) *error = PictureError::kNone;
  return bitmap;
}

std::optional<Bitmap> LoadLauncherBackground(const Configuration& config, Platform& platform) {
  std::optional<Bitmap> bitmap = DecodeLauncherBackground(config);
  if (!bitmap) ShowLauncherBackgroundFailed(platform);
  return bitmap;
}

// A missing entry and undecodable bytes show the same one message.
std::optional<Bitmap> DecodeLauncherBackground(const Configuration& config) {
  const auto bytes = ReadSkinItem(config, entry::kLauncherBackground);
  if (!bytes) return std::nullopt;
  return DecodeSkinPicture(entry::kLauncherBackground, *bytes, *config.pictureBudget);
}

void ShowLauncherBackgroundFailed(Platform& platform) { ShowReadImageFailed(platform); }

std::optional<Bitmap> LoadSkinImage(const Configuration& config, Platform& platform, const std::string& name) {
  const auto bytes = ReadOrComplain(config, platform, name);
  if (!bytes) return std::nullopt;
  return DecodeSkinPicture(name, *bytes, *config.pictureBudget);
}

Bitmap CutOut(const Bitmap& source, int x, int y, int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaxControlSide || height > kMaxControlSide) return Bitmap();
  Bitmap out(width, height);
  // The rectangle may lie anywhere a 32-bit number reaches; source coordinates are 64-bit.
  for (int row = 0; row < height; ++row) {
    const int64_t sy = int64_t{y} + row;
    // A skipped row keeps the new bitmap's transparent pixels.
    if (sy < 0 || sy >= source.Height()) continue;
    uint32_t* dst = out.Row(row);
    const uint32_t* src = source.Row(static_cast<int>(sy));
    for (int col = 0; col < width; ++col) {
      const int64_t sx = int64_t{x} + col;
      // With x = -3, columns 0 to 2 are left untouched and column 3 takes source pixel 0.
      if (sx >= 0 && sx < source.Width()) dst[col] = src[sx];
    }
  }
  return out;
}

Bitmap ChargedCutOut(const Configuration& config, const Bitmap& source, int x, int y, int width, int height) {
  // Must come before the casts below, which would turn a negative side into a huge unsigned
  // number.
  if (width <= 0 || height <= 0) return Bitmap();
  const std::string key =
      "cut " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(width) + "," + std::to_string(height);
  const uint64_t pixels = uint64_t(width) * uint64_t(height);
  // Asked before cutting, so a refused rectangle never gets a bitmap allocated.
  if (!config.pictureBudget->Fits(key, pixels)) return Bitmap();
  Bitmap out = CutOut(source, x, y, width, height);
  // CutOut also gives an empty bitmap for a side above kMaxControlSide, and that costs nothing.
  if (!out.Empty()) config.pictureBudget->Charge(key, pixels);
  return out;
}

std::string LinkImageName(int n, bool pressed) {
  return "config/" + std::to_string(n) + (pressed ? "_d.png" : "_n.png");
}

}  // namespace mc
