/*
 * Tests DoubleClickTracker, which judges a press by the window, time and place of the one before
 * it. The tracker remembers between calls, so the order of presses matters, and each table row
 * starts with a new one.
 */
#include <gtest/gtest.h>

#include "platform/DoubleClick.h"

namespace mc {
namespace {

constexpr DoubleClickRule kRule{500, 4};

TEST(DoubleClick, TheSecondPressMustBeOnTheSameWindowSoonAndNearEnough) {
  struct Case {
    const char* what;
    uint64_t secondWindow;
    uint32_t firstTime, secondTime;
    Point secondAt;
    bool isDouble;
  };
  // Both limits are inclusive, and distance is measured on each axis alone: 4 across and 4 up
  // still counts. In the wrap case unsigned subtraction gives 0x10 - 0xFFFFFF00 = 0x110, or 272,
  // within the 500 allowed.
  const Case cases[] = {
      {"same place at once", 1, 1000, 1000, {100, 100}, true},
      {"at the time limit", 1, 1000, 1500, {100, 100}, true},
      {"past the time limit", 1, 1000, 1501, {100, 100}, false},
      {"at the distance limit", 1, 1000, 1100, {104, 96}, true},
      {"too far across", 1, 1000, 1100, {105, 100}, false},
      {"too far down", 1, 1000, 1100, {100, 95}, false},
      {"another window", 2, 1000, 1100, {100, 100}, false},
      {"across the tick count's wrap", 1, 0xFFFFFF00u, 0x10u, {100, 100}, true},
  };
  for (const Case& c : cases) {
    DoubleClickTracker tracker;
    EXPECT_FALSE(tracker.IsSecondPress(1, c.firstTime, Point{100, 100}, kRule)) << c.what;
    EXPECT_EQ(tracker.IsSecondPress(c.secondWindow, c.secondTime, c.secondAt, kRule), c.isDouble) << c.what;
  }
}

TEST(DoubleClick, APressAfterADoubleClickOrAMissStartsAfresh) {
  DoubleClickTracker tracker;
  EXPECT_FALSE(tracker.IsSecondPress(1, 0, Point{}, kRule));
  EXPECT_TRUE(tracker.IsSecondPress(1, 10, Point{}, kRule));
  EXPECT_FALSE(tracker.IsSecondPress(1, 20, Point{}, kRule)) << "a third quick press is a first press";
  EXPECT_TRUE(tracker.IsSecondPress(1, 30, Point{}, kRule));
  // This press comes 970 after the one at 30. It is remembered as a first press, so the one at
  // 1100, only 100 later, completes it.
  EXPECT_FALSE(tracker.IsSecondPress(1, 1000, Point{}, kRule)) << "too late: a first press again";
  EXPECT_TRUE(tracker.IsSecondPress(1, 1100, Point{}, kRule)) << "...which the next quick press completes";
}

}  // namespace
}  // namespace mc
