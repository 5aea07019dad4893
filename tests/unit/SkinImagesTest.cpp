/*
 * Tests the decoding of a skin's PNG pictures, the cutting of rectangles out of a sheet, and the
 * pixel budget that both draw on. The loaders read from the zip held by a Configuration and report
 * to a SimPlatform, which records message boxes for the tests to inspect. Spending adds up in the
 * configuration's budget, so within a test the order of loads and cuts matters.
 */
#include <gtest/gtest.h>

#include <climits>

#include "backends/sim/SimPlatform.h"
#include "platform/Codepage.h"
#include "platform/Png.h"
#include "skin/Configuration.h"
#include "skin/PictureBudget.h"
#include "skin/SkinImages.h"
#include "unit/support/HostileFixtures.h"
#include "unit/support/PngWriter.h"
#include "unit/support/ZipBuilder.h"

namespace mc {
namespace {

// Points into the string, so the string must outlive the use of the result.
const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

TEST(SkinImages, DecodesPngWithAlphaPremultiplied) {
  Bitmap source(2, 1);
  source.SetPixel(0, 0, 0xff102030u);
  source.SetPixel(1, 0, 0x80402010u);  // half transparent, premultiplied
  const std::string png = test::EncodePng(source);
  const auto decoded = DecodePng(Bytes(png), png.size());
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->Width(), 2);
  EXPECT_EQ(decoded->Pixel(0, 0), 0xff102030u);
  EXPECT_EQ(decoded->Pixel(1, 0) >> 24, 0x80u);
  // PNG stores colour that is not premultiplied, so 0x40 at alpha 0x80 is divided by the alpha on
  // writing and multiplied again on reading. Rounding may shift it by one.
  EXPECT_NEAR(static_cast<int>((decoded->Pixel(1, 0) >> 16) & 0xff), 0x40, 1);
  EXPECT_FALSE(DecodePng(Bytes(std::string("not a png")), 9));
  EXPECT_FALSE(DecodePng(Bytes(png), png.size() / 2)) << "truncated";
}

TEST(SkinImages, CutOutCopiesTheRectangleExactly) {
  const Bitmap sheet = test::PatternBitmap(300, 100);
  const Bitmap cut = CutOut(sheet, 28, 35, 28, 26);
  ASSERT_EQ(cut.Width(), 28);
  ASSERT_EQ(cut.Height(), 26);
  for (int y = 0; y < 26; ++y)
    for (int x = 0; x < 28; ++x) ASSERT_EQ(cut.Pixel(x, y), sheet.Pixel(28 + x, 35 + y)) << x << "," << y;
  // Only 10 by 5 pixels of this cut lie on the 300 by 100 sheet, yet it keeps the size asked for.
  // Its pixel 15,8 would be 305,103 on the sheet and stays 0.
  const Bitmap edge = CutOut(sheet, 290, 95, 20, 10);  // partly outside: transparent there
  EXPECT_EQ(edge.Pixel(0, 0), sheet.Pixel(290, 95));
  EXPECT_EQ(edge.Pixel(15, 8), 0u);
  EXPECT_TRUE(CutOut(sheet, 0, 0, 0, 5).Empty());
  // Each side is 2^20, so the area of 2^40 pixels would not fit in 32 bits. The result is an empty
  // bitmap.
  EXPECT_TRUE(CutOut(sheet, 0, 0, 1 << 20, 1 << 20).Empty());
  EXPECT_TRUE(CutOut(sheet, 0, 0, 8193, 1).Empty()) << "longer than a control may be";
  // Corners near the ends of the 32-bit range: transparent, without overflow.
  for (const auto& [x, y] : {std::pair{INT_MAX - 3, 0}, std::pair{0, INT_MAX - 1}, std::pair{INT_MIN, INT_MIN}}) {
    // With x at INT_MAX - 3, adding the width of 8 would pass the end of a signed int.
    const Bitmap far = CutOut(sheet, x, y, 8, 8);
    ASSERT_EQ(far.Width(), 8);
    for (uint32_t pixel : far.Pixels()) ASSERT_EQ(pixel, 0u) << x << "," << y;
  }
}

TEST(SkinImages, CutOutsOfTheGameWindowsShareTheBudget) {
  const Bitmap sheet = test::PatternBitmap(300, 100);
  Configuration config;
  EXPECT_EQ(ChargedCutOut(config, sheet, 28, 35, 28, 26).Pixel(0, 0), sheet.Pixel(28, 35));
  EXPECT_EQ(ChargedCutOut(config, sheet, 28, 35, 28, 26).Width(), 28) << "the same rectangle again";
  // 728 pixels, charged once although the rectangle was cut twice.
  EXPECT_EQ(config.pictureBudget->Spent(), 28u * 26u);
  // Uses up all but 10 pixels of the budget, under the name of a picture.
  config.pictureBudget->Charge("config/main1.png", PictureBudget::kMaxPixels - 28 * 26 - 10);
  EXPECT_TRUE(ChargedCutOut(config, sheet, 0, 0, 4, 4).Empty()) << "16 pixels, 10 left";
  // 2 by 5 is exactly the 10 pixels left, so a cut may use up the budget, and the refused one
  // before it was charged nothing.
  EXPECT_FALSE(ChargedCutOut(config, sheet, 0, 0, 2, 5).Empty());
}

// A picture that is in the package but does not decode gives no image and no message, whereas a
// missing one shows a box. The launcher background shows the box in both cases.
TEST(SkinImages, LoadFailuresAndTheirMessages) {
  const std::string png = test::EncodePng(test::PatternBitmap(4, 3));
  const std::string zip =
      test::MakeZip({{"config/main1.png", "garbage"}, {"config/logo.png", png}, {"config/bad.png", "garbage"}});
  SimPlatform platform;
  Configuration config;
  config.package = ZipArchive::OpenMemory(Bytes(zip), zip.size());

  EXPECT_EQ(LoadSkinImage(config, platform, "config/logo.png")->Width(), 4);
  EXPECT_FALSE(LoadSkinImage(config, platform, "config/bad.png"));
  EXPECT_TRUE(platform.MessageBoxes().empty()) << "decode failures of skin images are silent";

  // Entry names are case sensitive: the package holds logo.png, so Logo.png is missing and causes
  // the first of the two boxes counted below.
  EXPECT_FALSE(LoadSkinImage(config, platform, "config/Logo.png"));
  // A background that does not decode would open a launcher of nothing: it fails as a missing one.
  EXPECT_FALSE(LoadLauncherBackground(config, platform));
  ASSERT_EQ(platform.MessageBoxes().size(), 2u);
  for (const auto& box : platform.MessageBoxes()) {
    EXPECT_EQ(box.text, Utf8ToGbk("读取图片失败"));
    EXPECT_EQ(box.caption, Utf8ToGbk("启动失败"));
  }
}

TEST(SkinImages, PicturesBeyondTheBudgetAreUnreadable) {
  const std::string small = test::EncodePng(test::PatternBitmap(4, 3));
  // The first two pictures are headers that claim 16384 by 4096 and 8192 by 8192, each 67,108,864
  // pixels. With no picture data behind them, the refusal has to come from the claimed size.
  const std::string zip = test::MakeZip({{"config/main1.png", test::PngHeaderOnly(16384, 4096)},
                                         {"config/6_n.png", test::PngHeaderOnly(8192, 8192)},
                                         {"config/logo.png", small}});
  SimPlatform platform;
  Configuration config;
  config.package = ZipArchive::OpenMemory(Bytes(zip), zip.size());
  PictureError error = PictureError::kNone;
  const std::vector<uint8_t> huge = *config.package->Read("config/main1.png");
  EXPECT_FALSE(DecodeSkinPicture("config/main1.png", huge, *config.pictureBudget, &error));
  // The error tells a picture that is too large from one that is damaged, though LoadSkinImage
  // treats both alike.
  EXPECT_EQ(error, PictureError::kOverBudget);

  EXPECT_FALSE(LoadSkinImage(config, platform, "config/6_n.png"));
  EXPECT_TRUE(platform.MessageBoxes().empty()) << "as silent as a picture that does not decode";
  EXPECT_EQ(LoadSkinImage(config, platform, "config/logo.png")->Width(), 4) << "small pictures still fit";
  // 4 by 3 pixels of the logo: the refused pictures took nothing from the budget.
  EXPECT_EQ(config.pictureBudget->Spent(), 12u);
  EXPECT_FALSE(LoadLauncherBackground(config, platform));
  ASSERT_EQ(platform.MessageBoxes().size(), 1u);
  EXPECT_EQ(platform.MessageBoxes()[0].text, Utf8ToGbk("读取图片失败"));
}

}  // namespace
}  // namespace mc
