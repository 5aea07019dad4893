/*
 * Checks how values from a page become program data: texts are converted to GBK and refused if the
 * result is too long, and script numbers are sorted into integers and reals. Both tests are tables
 * of cases around the exact limits.
 */
#include <gtest/gtest.h>

#include <limits>

#include "web/ScriptText.h"

namespace mc {
namespace {

// Takes a piece of text rather than one character, because an emoji needs two UTF-16 units and has
// to be repeated as a pair.
std::u16string Repeat(std::u16string_view piece, size_t times) {
  std::u16string text;
  for (size_t i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(ScriptText, TextsFitTheirFieldAfterConversionOrAreRefused) {
  struct Case {
    const char* what;
    ScriptValue value;
    // The limit of 255 counts bytes after conversion, not characters: 127 Chinese characters take
    // 127 * 2 = 254 bytes and fit, 128 take 256 and do not.
    std::optional<size_t> bytes;  // converted size, or refused
  } cases[] = {
      {"255 ASCII bytes fit", ScriptValue::String(Repeat(u"a", 255)), 255},
      {"256 ASCII bytes do not", ScriptValue::String(Repeat(u"a", 256)), std::nullopt},
      {"127 Chinese characters make 254 bytes", ScriptValue::String(Repeat(u"游", 127)), 254},
      {"128 Chinese characters make 256 bytes", ScriptValue::String(Repeat(u"游", 128)), std::nullopt},
      // Characters outside GBK become one '?' each, even when they take two UTF-16 units.
      {"255 emoji become 255 question marks", ScriptValue::String(Repeat(u"\U0001F600", 255)), 255},
      {"256 emoji do not fit", ScriptValue::String(Repeat(u"\U0001F600", 256)), std::nullopt},
      {"empty text", ScriptValue::String(u""), 0},
      {"a number is no text", ScriptValue::Int32(12), std::nullopt},
      {"null is no text", ScriptValue::Null(), std::nullopt},
      {"other is no text", ScriptValue::Other(), std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> gbk = ScriptTextToGbk(c.value);
    // Has to stop the test on a mismatch, since c.bytes is dereferenced below whenever a text came
    // back.
    ASSERT_EQ(gbk.has_value(), c.bytes.has_value()) << c.what;
    if (gbk) {
      EXPECT_EQ(gbk->size(), *c.bytes) << c.what;
    }
  }
  EXPECT_EQ(ScriptTextToGbk(ScriptValue::String(u"游戏;a=1")), std::string("\xD3\xCE\xCF\xB7;a=1"));
}

TEST(ScriptValue, NumbersAreIntegersWhenWholeAndInThe32BitRange) {
  struct Case {
    double number;
    ScriptKind kind;
  } cases[] = {{7, ScriptKind::kInt32},
               {-0.0, ScriptKind::kInt32},
               {1.5, ScriptKind::kReal},
               {2147483647.0, ScriptKind::kInt32},
               {2147483648.0, ScriptKind::kReal},
               {-2147483648.0, ScriptKind::kInt32},
               {-2147483649.0, ScriptKind::kReal},
               {1e300, ScriptKind::kReal},
               {std::numeric_limits<double>::quiet_NaN(), ScriptKind::kReal}};
  for (const Case& c : cases) EXPECT_EQ(ScriptValue::Number(c.number).kind, c.kind) << c.number;
  // Written as a subtraction because 2147483648 does not fit a 32-bit int, so negating that
  // literal would give a wider type.
  EXPECT_EQ(ScriptValue::Number(-2147483648.0).integer, -2147483647 - 1);
}

}  // namespace
}  // namespace mc
