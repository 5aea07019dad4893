/*
 * Checks how numbers taken from a skin are bounded: sums saturate, control rectangles are clamped,
 * decoded pictures draw on a shared pixel budget, and a PNG's size is read from its first 24
 * bytes. The tests are independent and touch no files. The clamped rectangles are written out as
 * numbers, so a change of the 8192 limit has to be made here too.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/Geometry.h"
#include "skin/ControlBounds.h"
#include "skin/PictureBudget.h"

namespace mc {
namespace {

TEST(SkinLimits, SumsOfConfiguredNumbersSaturate) {
  EXPECT_EQ(SaturatingAdd(INT_MAX, 1), INT_MAX);
  EXPECT_EQ(SaturatingAdd(INT_MIN, -1), INT_MIN);
  EXPECT_EQ(SaturatingAdd(-5, 3), -2);
  EXPECT_EQ(Rect::At({INT_MAX - 10, 0}, {100, 20}), (Rect{INT_MAX - 10, 0, INT_MAX, 20}));
}

TEST(SkinLimits, ControlRectanglesStayWithinAScreen) {
  struct Case {
    const char* what;
    int32_t x, y, width, height;
    Rect expected;
  };
  // Corners are clamped to -8192..8192 and sides to 0..8192 before they are added: INT_MAX for
  // both x and width gives a right edge of 8192 + 8192 = 16384.
  const Case cases[] = {
      {"ordinary", 348, 244, 440, 320, {348, 244, 788, 564}},
      {"largest allowed", -8192, 8192, 8192, 8192, {-8192, 8192, 0, 16384}},
      {"page of 32767 square", 0, 0, 32767, 32767, {0, 0, 8192, 8192}},
      {"x + width past 32 bits", INT_MAX, INT_MAX, INT_MAX, INT_MAX, {8192, 8192, 16384, 16384}},
      {"far negative corner", INT_MIN, -9000, 10, 10, {-8192, -8192, -8182, -8182}},
      {"negative size", 5, 6, -100, -1, {5, 6, 5, 6}},
  };
  for (const Case& c : cases) EXPECT_EQ(ControlRect(c.x, c.y, c.width, c.height), c.expected) << c.what;
}

TEST(SkinLimits, PicturesShareOneBudgetAndEachIsChargedOnce) {
  const uint64_t quarter = PictureBudget::kMaxPixels / 4;
  PictureBudget budget;
  for (const char* name : {"a", "b", "c"}) {
    ASSERT_TRUE(budget.Fits(name, quarter)) << name;
    budget.Charge(name, quarter);
  }
  budget.Charge("a", quarter);  // loaded again by another window: no further cost
  EXPECT_EQ(budget.Spent(), 3 * quarter);
  EXPECT_TRUE(budget.Fits("a", quarter));
  EXPECT_TRUE(budget.Fits("d", quarter)) << "exactly the budget";
  EXPECT_FALSE(budget.Fits("d", quarter + 1));
  EXPECT_FALSE(PictureBudget().Fits("huge", UINT64_MAX)) << "no wrap-around";
}

TEST(SkinLimits, PngSizeComesFromTheHeaderAlone) {
  // The length is explicit because the literal holds zero bytes: 8 of signature, 4 of chunk
  // length, 4 of chunk type, then width and height, big-endian (00 00 08 00 is 2048).
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x08\0\0\0\x04\0", 24);
  const auto size = PngSize(reinterpret_cast<const uint8_t*>(png.data()), png.size());
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 2048u);
  EXPECT_EQ(size->height, 1024u);
  EXPECT_FALSE(PngSize(reinterpret_cast<const uint8_t*>(png.data()), 23)) << "cut short";
  png.replace(12, 4, "IDAT");
  EXPECT_FALSE(PngSize(reinterpret_cast<const uint8_t*>(png.data()), png.size())) << "header chunk not first";
}

}  // namespace
}  // namespace mc
