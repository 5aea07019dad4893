#include "skin/SkinImages.h"

#include "platform/MessageBox.h"
#include "platform/Platform.h"
#include "platform/Png.h"
#include "res/Texts.h"
#include "skin/SkinPackage.h"

namespace mc {
namespace {

std::optional<std::vector<uint8_t>> ReadOrComplain(const Configuration& config, Platform& platform,
                                                   const std::string& name) {
  auto bytes = ReadSkinItem(config, name);
  if (!bytes)
    platform.MessageBox(nullptr, text::Gbk(text::kReadImageFailed), text::Gbk(text::kCaptionStartFailed), kMbOk);
  return bytes;
}

}  // namespace

std::optional<Bitmap> LoadLauncherBackground(const Configuration& config, Platform& platform) {
  const auto bytes = ReadOrComplain(config, platform, entry::kLauncherBackground);
  if (!bytes) return std::nullopt;
  auto bitmap = DecodePng(bytes->data(), bytes->size());
  return bitmap ? std::move(*bitmap) : Bitmap();
}

std::optional<Bitmap> LoadSkinImage(const Configuration& config, Platform& platform, const std::string& name) {
  const auto bytes = ReadOrComplain(config, platform, name);
  if (!bytes) return std::nullopt;
  return DecodePng(bytes->data(), bytes->size());
}

Bitmap CutOut(const Bitmap& source, int x, int y, int width, int height) {
  // Rectangles come from the skin's configuration; one beyond any screen is not allocated.
  constexpr int64_t kMaxPixels = 64ll * 1024 * 1024;
  if (width <= 0 || height <= 0 || static_cast<int64_t>(width) * height > kMaxPixels) return Bitmap();
  Bitmap out(width, height);
  for (int row = 0; row < height; ++row) {
    const int sy = y + row;
    if (sy < 0 || sy >= source.Height()) continue;
    uint32_t* dst = out.Row(row);
    const uint32_t* src = source.Row(sy);
    for (int col = 0; col < width; ++col) {
      const int sx = x + col;
      if (sx >= 0 && sx < source.Width()) dst[col] = src[sx];
    }
  }
  return out;
}

std::string LinkImageName(int n, bool pressed) {
  return "config/" + std::to_string(n) + (pressed ? "_d.png" : "_n.png");
}

}  // namespace mc
