/*
 * Checks conversions between GBK, UTF-8 and UTF-16, first with text that survives both ways, then
 * with input that cannot be converted.
 */
#include <gtest/gtest.h>

#include "platform/Codepage.h"

namespace mc {
namespace {

TEST(Codepage, RoundTripsBetweenGbkUtf8AndUtf16) {
  const std::string utf8 = "启动失败 abc ￥";
  const std::string gbk = Utf8ToGbk(utf8);
  EXPECT_EQ(gbk, "\xC6\xF4\xB6\xAF\xCA\xA7\xB0\xDC abc \xA3\xA4");
  EXPECT_EQ(GbkToUtf8(gbk), utf8);
  EXPECT_EQ(GbkToUtf16(gbk), u"启动失败 abc ￥");
  EXPECT_EQ(Utf16ToGbk(u"启动失败 abc ￥"), gbk);
  EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(utf8)), utf8);
}

TEST(Codepage, BadBytesBecomeQuestionMarksAndTheRestSurvives) {
  // The literal is split because a hex escape would otherwise take in the b as another digit.
  EXPECT_EQ(GbkToUtf8("a\xFF"
                      "b"),
            "a?b");
  EXPECT_EQ(GbkToUtf8("ab\xC6"), "ab?") << "a cut-off double-byte character";
  // The two bytes begin a three-byte character that y cannot finish; together they give one
  // question mark.
  EXPECT_EQ(Utf8ToGbk("x\xE2\x82y"), "x?y") << "malformed UTF-8";
  EXPECT_EQ(Utf8ToGbk("😀"), "?") << "no GBK form";
  EXPECT_TRUE(IsValidGbk(Utf8ToGbk("中文")));
  EXPECT_FALSE(IsValidGbk("\xFF\xFF"));
  EXPECT_EQ(GbkToUtf8(""), "");
}

}  // namespace
}  // namespace mc
