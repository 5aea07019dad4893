/*
 * Pins what the reader produces, which diagnostics it writes and where it stops, for well-formed
 * and damaged input. Most cases are rows of ReadCase tables, and each row runs through two tests:
 * ParseText on the string, and ParseStream over a CheckedStream that also counts breaches of the
 * stream contract. Both start from Prior() and compare the Dump() text and the exact list of
 * lines. In the dumps, object keys are sorted by byte, reals carry an R in front, and bytes
 * outside printable ASCII appear as \x escapes. Separate tests cover the stop position, the
 * default output and the bound of 128 nesting levels.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "JsonTestSupport.h"
#include "json/JsonReader.h"

namespace mc::test {
namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

// The diagnostic lines, spelled out here rather than taken from the library,
// so that a changed text fails a test.
const std::string kNotUtf8 = "File is not in UTF-8, not parsing.";
// Written when a byte of the literal is wrong, as in "nulx"; the next text is for input that runs
// out within the literal, as in "nul".
const std::string kInvalidLiteral = "invalid characters found";
const std::string kLiteralEnds = "json input ends incorrectly";
// The doubled backslash is C++ escaping; the line itself holds a single one.
const std::string kInvalidEscape = "Invalid \\u character, skipping it.";
const std::string kMinus = "Expected a digit, '.', 'e' or 'E', got '-' instead, ignoring it.";
const std::string kTooDeep = "Nesting deeper than 128 levels, not parsing the rest.";

// The byte goes into the text unchanged, so 0xEF appears as one raw byte, which is not valid UTF-8
// by itself.
std::string Invalid(char byte) { return "Invalid character found: '"s + byte + "'"; }
// The line for a byte found where the opening quote of an object key was due.
std::string Expected(char byte) { return "Expected '\"', got '"s + byte + "', ignoring it."; }

// Every case reads into a value that already holds the string "prior", so
// that "no value found, the target keeps its content" shows as "prior".
struct ReadCase {
  // Becomes part of the test name, so it must be letters and digits and be unique within its
  // table.
  std::string name;
  // A std::string rather than a char pointer, so that inputs can contain zero bytes.
  std::string input;
  std::string expected;  // Dump() of the value afterwards
  // The complete list in order of writing; an empty list demands that nothing is reported.
  Lines lines;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a parameter, instead
// of a dump of the struct.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// Builds a new value on each call, so no row sees what another row left behind.
JsonValue Prior() {
  JsonValue value;
  CollectedLines none;
  value.ParseText("\"prior\"", none);
  return value;
}

// Each table below is a separate instantiation of this fixture, and its prefix keeps equal row
// names in different tables apart.
class ReadTest : public testing::TestWithParam<ReadCase> {};

// Result and lines are checked separately because they vary independently: "tru" and "nul" both
// keep "prior", but only the second writes a line.
TEST_P(ReadTest, ReadsValueAndWritesDiagnostics) {
  const ReadCase& c = GetParam();
  JsonValue value = Prior();
  CollectedLines diagnostics;
  value.ParseText(c.input, diagnostics);
  EXPECT_EQ(Dump(value), c.expected);
  EXPECT_EQ(diagnostics.lines, c.lines);
}

// The same through ParseStream over a stream that checks the reader's use of
// read, peek and step back.
TEST_P(ReadTest, StreamGivesTheSameAndKeepsItsContract) {
  const ReadCase& c = GetParam();
  JsonValue value = Prior();
  CollectedLines diagnostics;
  CheckedStream stream(c.input);
  value.ParseStream(stream, diagnostics);
  EXPECT_EQ(Dump(value), c.expected);
  EXPECT_EQ(diagnostics.lines, c.lines);
  // Checked after the parse, when the stream has seen every read, peek and step back of this row.
  EXPECT_EQ(stream.Violations(), 0);
}

std::string CaseName(const testing::TestParamInfo<ReadCase>& info) { return info.param.name; }

// The search for a value skips and reports bytes that cannot start one, closing brackets included.
// In {"a":1,"a":x} both x and } are reported, no value is found, and the first 1 stays. In
// {"a":,"b":1} the comma is reported and the string "b" becomes the value of a, so ':' and '1'
// then stand where a key's quote is due. Keys compare as unsigned bytes: with signed char, 0xC3
// would be negative and sort before "a".
INSTANTIATE_TEST_SUITE_P(
    Structure, ReadTest,
    testing::ValuesIn(std::vector<ReadCase>{
        {"KeysInByteOrder", R"({"b":1,"a":2})", R"({"a":2,"b":1})", {}},
        {"KeysCompareUnsignedShorterFirst",
         "{\"\xC3\xA9\":1,\"z\":2,\"ab\":3,\"a\":4}",
         R"({"a":4,"ab":3,"z":2,"\xC3\xA9":1})",
         {}},
        {"RepeatedKeyLastWins", R"({"a":1,"a":2})", R"({"a":2})", {}},
        {"RepeatedKeyWithoutValueKeepsFirst", R"({"a":1,"a":x})", R"({"a":1})", {Invalid('x'), Invalid('}')}},
        {"RepeatedObjectKeyReplacesMembers", R"({"a":{"x":1},"a":{"y":2}})", R"({"a":{"y":2}})", {}},
        {"UnquotedKey", "{a:1}", "{}", {Expected('a'), Expected(':'), Expected('1')}},
        {"MissingColonDropsKeySilently", R"({"a" 1})", "{}", {}},
        {"MissingValueTakesNextValueFound",
         R"({"a":,"b":1})",
         R"({"a":"b"})",
         {Invalid(','), Expected(':'), Expected('1')}},
        {"MissingCommaSkipsToSeparator", R"({"a":1 "b":2})", R"({"a":1})", {}},
        {"SeparatorsInsideStrings", R"({"a":"x,}","b":[",]",2]})", R"({"a":"x,}","b":[",]",2]})", {}},
        {"Nested",
         R"({"a":[1,{"b":null,"c":[]}],"d":true,"e":false})",
         R"({"a":[1,{"b":null,"c":[]}],"d":true,"e":false})",
         {}},
        {"WhiteSpaceEverywhere", " \t\r\n{ \"a\" \t:\r\n[ 1 ,\t2 ] , \"b\" : \"c\" }\n", R"({"a":[1,2],"b":"c"})", {}},
        {"EmptyArray", "[]", "[]", {}},
        {"EmptyArrayWithSpace", "[ ]", "[]", {}},
        {"EmptyObjectWithSpace", "{ }", "{}", {}},
        {"DoubleCommaInArray", "[1,,2]", "[1,2]", {Invalid(',')}},
        {"TrailingCommaInArray", "[1,2,]", "[1,2]", {}},
        {"TrailingCommaInObject", R"({"a":1,})", R"({"a":1})", {}},
        {"ArrayElementWithoutValueIsDropped", "[x]", "[]", {Invalid('x'), Invalid(']')}},
        {"OnlyTheFirstValueIsRead", R"({"a":1}{"b":2})", R"({"a":1})", {}},
        {"InvalidByteBeforeValue", "+1", "1", {Invalid('+')}},
        {"UnterminatedObjectKeepsLastFullValue", R"({"a":12)", R"({"a":12})", {}},
        // A value needs two bytes of input: a one-byte value at the very end is
        // not read, and its member stays Null.
        {"UnterminatedObjectOneByteValue", R"({"a":1)", R"({"a":null})", {}},
    }),
    CaseName);

// A literal is complete at its last letter, so "true xyz" and "false]" read without a look at the
// rest. After a misspelling the search for a value goes on, which is why "trux 5" gives 5. The two
// words differ in what they report: a misspelled or cut-off null writes a line, a misspelled or
// cut-off true writes none.
INSTANTIATE_TEST_SUITE_P(Literals, ReadTest,
                         testing::ValuesIn(std::vector<ReadCase>{
                             {"TrueWithTrailingText", "true xyz", "true", {}},
                             {"FalseWithTrailingText", "false]", "false", {}},
                             {"NullWithTrailingText", "null!", "null", {}},
                             {"TruncatedTrue", "tru", R"("prior")", {}},
                             {"TruncatedNull", "nul", R"("prior")", {kLiteralEnds}},
                             {"MisspelledNull", "nulx", R"("prior")", {kInvalidLiteral}},
                             {"MisspelledTrueThenValue", "trux 5", "5", {}},
                             {"MisspelledNullThenValue", "nulx 5", "5", {kInvalidLiteral}},
                         }),
                         CaseName);

// Zero bytes are taken as the sign of another encoding, but input shorter than two bytes ends
// silently before that, even a single zero. A zero right after a number spoils that value alone:
// in [1\0,2] the 1 is dropped and the 2 is read. The s suffix keeps the zeros, since a plain
// literal would be cut at the first one. The digit 1 is written \x31 because "\01" would be a
// single octal escape.
INSTANTIATE_TEST_SUITE_P(
    Encoding, ReadTest,
    testing::ValuesIn(std::vector<ReadCase>{
        {"Empty", "", R"("prior")", {}},
        {"SingleByte", "5", R"("prior")", {}},
        {"SingleZeroByte", "\0"s, R"("prior")", {}},
        {"ZeroFirst", "\0{"s, R"("prior")", {kNotUtf8}},
        {"Utf16LittleEndian", "{\0\"\0a\0\"\0:\0\x31\0}\0"s, R"("prior")", {kNotUtf8}},
        {"ZeroAfterMemberValue", "{\"a\":1\0,\"b\":2}"s, R"({"a":null,"b":2})", {kNotUtf8}},
        {"ZeroAfterArrayElement", "[1\0,2]"s, "[2]", {kNotUtf8}},
        // A byte-order mark is three bytes that cannot start a value.
        {"ByteOrderMark", "\xEF\xBB\xBF{\"a\":1}", R"({"a":1})", {Invalid('\xEF'), Invalid('\xBB'), Invalid('\xBF')}},
    }),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    Strings, ReadTest,
    testing::ValuesIn(std::vector<ReadCase>{
        {"Unterminated", "\"abc", R"("")", {}},
        {"UnterminatedAfterBackslash", "\"ab\\", R"("")", {}},
        {"UnterminatedInsideUnicodeEscape", "\"ab\\u12", R"("")", {}},
        {"UnterminatedAfterHighSurrogate", "\"ab\\uD83D\\", R"("")", {}},
        {"SimpleEscapes", R"("\"\/\\\b\f\n\r\t")", R"("\x22/\x5C\x08\x0C\x0A\x0D\x09")", {}},
        {"UnknownEscapeDropped", R"("a\qb")", R"("ab")", {}},
        {"UnicodeTwoBytes", R"("\u00e9")", R"("\xC3\xA9")", {}},
        {"UnicodeBoundaries",
         R"("\u007F\u0080\u07FF\u0800\uFFFF")",
         R"("\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF")",
         {}},
        {"UnicodeUpperCaseHex", R"("\u4E2D\u6587")", R"("\xE4\xB8\xAD\xE6\x96\x87")", {}},
        {"UnicodeZero", R"("a\u0000b")", R"("a\x00b")", {}},
        {"UnicodeBadDigit", R"("\u12G4x")", R"("x")", {kInvalidEscape}},
        {"UnicodeEscapeSwallowsQuote", R"("\u12"ab")", R"("b")", {kInvalidEscape}},
        {"UnicodeNoDigits", R"("\uzzzz")", R"("")", {kInvalidEscape, kInvalidEscape, kInvalidEscape, kInvalidEscape}},
        {"SurrogatePair", R"("\uD83D\uDE00")", R"("\xF0\x9F\x98\x80")", {}},
        {"SurrogatePairHighest", R"("\udbff\udfff")", R"("\xF4\x8F\xBF\xBF")", {}},
        {"LoneHighSurrogate", R"("\uD83Dx")", R"("\xEF\xBF\xBDx")", {}},
        {"LoneHighSurrogateAtEnd", R"("\uD83D")", R"("\xEF\xBF\xBD")", {}},
        {"LoneLowSurrogate", R"("\uDE00")", R"("\xEF\xBF\xBD")", {}},
        {"HighSurrogateThenOtherEscape", R"("\uD83D\n")", R"("\xEF\xBF\xBD\x0A")", {}},
        {"HighSurrogateThenBmpEscape", R"("\uD83D\u0041")", R"("\xEF\xBF\xBDA")", {}},
        {"HighSurrogateTwiceThenLow", R"("\uD83D\uD83D\uDE00")", R"("\xEF\xBF\xBD\xF0\x9F\x98\x80")", {}},
        {"HighSurrogateThenBadEscape", R"("\uD83D\u12G4")", R"("\xEF\xBF\xBD")", {kInvalidEscape}},
        {"RawUtf8PassesThrough", "\"\xE4\xB8\xAD\xE6\x96\x87\"", R"("\xE4\xB8\xAD\xE6\x96\x87")", {}},
        {"RawGbkPassesThrough", "\"\xD6\xD0\xCE\xC4\"", R"("\xD6\xD0\xCE\xC4")", {}},
        // A GBK trail byte can be 0x5C, the backslash; a byte-wise writer escapes
        // it, and the reader gives back the original two bytes.
        {"GbkTrailBackslash", "\"\x81\\\\\"", R"("\x81\x5C")", {}},
        {"RawControlBytesPassThrough", "\"a\x01\tb\"", R"("a\x01\x09b")", {}},
    }),
    CaseName);

// Digits are collected first and converted afterwards, so a dropped byte joins its neighbours: 1-2
// gives 12, and 1e5.3 gives 1e53. A dot or an exponent makes the number real, even without digits
// after it, as in 1e. Integers outside the 32-bit range stop at its ends, so 2147483648 gives
// 2147483647. Reals overflow to infinity and underflow to zero with their sign kept. A zero
// directly followed by another zero ends the number, so [001] holds one 0.
INSTANTIATE_TEST_SUITE_P(Numbers, ReadTest,
                         testing::ValuesIn(std::vector<ReadCase>{
                             {"IntegerAtEnd", "12", "12", {}},
                             {"Negative", "-5", "-5", {}},
                             {"LeadingZeroIsDecimal", "012", "12", {}},
                             {"ZeroThenFraction", "0.5", "R0.5", {}},
                             {"NegativeFraction", "-0.25", "R-0.25", {}},
                             {"ExponentWithSign", "1.5e+3", "R1500", {}},
                             {"CapitalExponent", "1E2", "R100", {}},
                             {"NegativeExponent", "1e-2", "R0.01", {}},
                             {"SecondDotDropped", "1.2.3", "R1.23", {}},
                             {"DotAfterExponentDropped", "1e5.3", "R1e+53", {}},
                             {"SecondExponentDropped", "1e5e3", "R1e+53", {}},
                             {"MinusInsideDropped", "1-2", "12", {kMinus}},
                             {"DoubleZeroCollectsNothing", "00", "0", {}},
                             {"DoubleZeroInArray", "[001]", "[0]", {}},
                             {"NumbersInArray", "[0,10,-3,2.5]", "[0,10,-3,R2.5]", {}},
                             {"NumberEndsAtOtherByte", "[7x]", "[7]", {}},
                             // Texts that do not convert as they stand.
                             {"IntegerMax", "2147483647", "2147483647", {}},
                             {"IntegerMin", "-2147483648", "-2147483648", {}},
                             {"IntegerAboveRangeSaturates", "2147483648", "2147483647", {}},
                             {"IntegerBelowRangeSaturates", "-2147483649", "-2147483648", {}},
                             {"HugeIntegerSaturates", "99999999999999999999", "2147483647", {}},
                             {"LoneMinus", "- ", "0", {}},
                             {"LoneMinusInArray", "[-]", "[0]", {}},
                             {"ExponentWithoutDigits", "1e", "R1", {}},
                             {"SignedExponentWithoutDigits", "2.5E+", "R2.5", {}},
                             {"NoDigitsBeforeExponent", "-e5", "R0", {}},
                             {"MinusDot", "-.", "R0", {}},
                             {"RealOverflow", "1e999", "Rinf", {}},
                             {"NegativeRealOverflow", "-1e999", "R-inf", {}},
                             {"RealOverflowWithoutExponent", "1" + std::string(400, '0') + ".0", "Rinf", {}},
                             {"RealUnderflow", "1e-999", "R0", {}},
                             {"NegativeRealUnderflow", "-1e-999", "R-0", {}},
                             {"RealUnderflowWithoutExponent", "0." + std::string(400, '0') + "1", "R0", {}},
                         }),
                         CaseName);

// Where the reader stops: right after the first complete value.
TEST(ReadStreamTest, LeavesWhatFollowsTheValueUnread) {
  struct Case {
    std::string input;
    // Bytes consumed from the start of the input, which is also the index of the first unread
    // byte.
    std::size_t position;
  };
  for (const Case& c : std::vector<Case>{
           {R"({"a":1} rest)", 7},
           {"[1,2] rest", 5},
           {R"("ab"c)", 4},
           {"true,", 4},
           {"12x", 2},
           {"1.5]", 3},
           {"00", 1},  // the second zero stays in the input
       }) {
    SCOPED_TRACE(c.input);
    JsonValue value;
    CollectedLines diagnostics;
    CheckedStream stream(c.input);
    value.ParseStream(stream, diagnostics);
    // The end of a number shows only in the byte after it, and that byte must stay available:
    // "1.5]" stops at 3 so that the bracket can still close an array.
    EXPECT_EQ(stream.Position(), c.position);
    EXPECT_EQ(stream.Violations(), 0);
  }
}

TEST(ReadStreamTest, DefaultDiagnosticsAreLinesOnStandardOutput) {
  // Capturing must begin before the parse and end before the checks, so that just the reader's
  // output is compared.
  testing::internal::CaptureStdout();
  JsonValue value;
  // Called without a collector. The bytes a and ',' are refused as key starts, then the search for
  // the value of b reports x and the closing brace and reaches the end, so b stays Null.
  value.ParseText("{a,\"b\":x}");
  const std::string output = testing::internal::GetCapturedStdout();
  EXPECT_EQ(output,
            "Expected '\"', got 'a', ignoring it.\n"
            "Expected '\"', got ',', ignoring it.\n"
            "Invalid character found: 'x'\n"
            "Invalid character found: '}'\n");
  EXPECT_EQ(Dump(value), R"({"b":null})");
}

// Reserves the full size first, because the depth tests build texts of several megabytes from very
// short pieces.
std::string Repeat(std::string_view piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out.append(piece);
  return out;
}

// Counts arrays along the last elements, in a loop so that the helper adds no recursion of its
// own. For [0,[[9]]] it gives 3: the outer array, the middle one and the one holding 9.
std::size_t ArrayDepth(const JsonValue& value) {
  std::size_t depth = 0;
  for (const JsonValue* v = &value; v->Kind() == JsonKind::Array; ++depth) {
    // An empty array counts as a level but has no last element; without this return, Count() - 1
    // would wrap around to a huge index.
    if (v->AsArray().Count() == 0) return depth + 1;
    v = &v->AsArray()[v->AsArray().Count() - 1];
  }
  return depth;
}

// The bound is inclusive: 128 arrays are read without a line, and the number inside the innermost
// one opens no further level.
TEST(ReadDepthTest, ReadsNestingUpToTheBound) {
  const std::string text = Repeat("[", 128) + "1" + Repeat("]", 128);
  JsonValue value;
  CollectedLines diagnostics;
  value.ParseText(text, diagnostics);
  EXPECT_EQ(ArrayDepth(value), 128u);
  EXPECT_TRUE(diagnostics.lines.empty());
}

TEST(ReadDepthTest, StopsAtTheBoundAndKeepsWhatWasRead) {
  // The 129th array is not read; the arrays around it keep their earlier
  // elements and read nothing after it ("2" and "3" stay unread).
  const std::string text = "[0," + Repeat("[", 127) + "[9]" + Repeat("]", 127) + ",2],3]";
  JsonValue value;
  CollectedLines diagnostics;
  CheckedStream stream(text);
  value.ParseStream(stream, diagnostics);
  // One line for the whole text: the levels that are left afterwards do not report the stop again.
  EXPECT_EQ(diagnostics.lines, Lines{kTooDeep});
  // The 0 and the nested array. The count is asserted because element 0 is read next.
  ASSERT_EQ(value.AsArray().Count(), 2u);
  EXPECT_EQ(value.AsArray()[0].AsInteger(), 0);
  // One outer array plus the 127 nested ones, of which the innermost is empty because its [9] was
  // refused.
  EXPECT_EQ(ArrayDepth(value), 128u);
  // Three bytes for "[0,", 127 brackets, and the bracket of the refused 129th array, which has
  // been consumed.
  EXPECT_EQ(stream.Position(), 3u + 127u + 1u);
}

// Covers arrays, objects and both in turn, since each kind could recurse by a path of its own. The
// third piece opens two levels, so it reaches two million. None of the texts is ever closed.
TEST(ReadDepthTest, HostileNestingOfAMillionLevels) {
  for (const std::string& piece : {"["s, "{\"a\":"s, "[{\"k\":"s}) {
    SCOPED_TRACE(piece);
    const std::string text = Repeat(piece, 1'000'000);
    JsonValue value;
    CollectedLines diagnostics;
    value.ParseText(text, diagnostics);
    EXPECT_EQ(diagnostics.lines, Lines{kTooDeep});
    const JsonValue copy = value;  // copying and destroying must not recurse without bound either
    EXPECT_EQ(Dump(copy), Dump(value));
  }
}

// A member whose value would open the 129th level stays Null.
TEST(ReadDepthTest, TooDeepMemberStaysNull) {
  const std::string text = Repeat(R"({"m":)", 128) + R"({"x":1})" + Repeat("}", 128);
  JsonValue value;
  CollectedLines diagnostics;
  value.ParseText(text, diagnostics);
  EXPECT_EQ(diagnostics.lines, Lines{kTooDeep});
  const JsonValue* level = &value;
  // Level 1 is the outermost object, so these 127 steps end at the 128th, the deepest one that is
  // read.
  for (int i = 1; i < 128; ++i) {
    // Asserted at each level because begin() may be dereferenced only when a member exists.
    ASSERT_EQ(level->AsObject().Count(), 1u) << "level " << i;
    level = &level->AsObject().begin()->second;
  }
  // The deepest object still has its member m: the key was stored although its value, {"x":1}, was
  // refused.
  ASSERT_EQ(level->AsObject().Count(), 1u);
  EXPECT_EQ(level->AsObject().begin()->first, "m");
  EXPECT_EQ(level->AsObject().begin()->second.Kind(), JsonKind::Null);
}

}  // namespace
}  // namespace mc::test
