#pragma once

// The forgiving JSON reader. It never fails as a whole: whatever it cannot
// use it skips with a one-line diagnostic and goes on, and it keeps the first
// value it manages to read. It works on bytes and converts no code page;
// only \uXXXX escapes become UTF-8.

#include <cstdint>
#include <string>
#include <string_view>

#include "json/JsonDiagnostics.h"
#include "json/JsonStream.h"
#include "json/JsonValue.h"

namespace mc {

// How many objects and arrays may nest inside each other. The answers the
// client reads nest four deep; anything near this bound is hostile, and
// stopping here keeps the reader's recursion far from the end of the stack
// (also in sanitizer builds, whose frames are several times larger).
inline constexpr int kJsonMaxDepth = 128;

namespace json_detail {

// The diagnostic lines, byte for byte.
inline constexpr std::string_view kNotUtf8 = "File is not in UTF-8, not parsing.";
inline constexpr std::string_view kInvalidLiteral = "invalid characters found";
inline constexpr std::string_view kLiteralEnds = "json input ends incorrectly";
inline constexpr std::string_view kInvalidEscape = "Invalid \\u character, skipping it.";
inline constexpr std::string_view kMinusInNumber = "Expected a digit, '.', 'e' or 'E', got '-' instead, ignoring it.";
inline constexpr std::string_view kTooDeep = "Nesting deeper than 128 levels, not parsing the rest.";
static_assert(kJsonMaxDepth == 128, "kTooDeep names the bound");

// "Invalid character found: 'X'" for a byte that cannot start a value.
void ReportInvalidCharacter(JsonDiagnostics& diagnostics, int byte);
// "Expected '"', got 'X', ignoring it." for a byte where a key or } is due.
void ReportExpectedQuote(JsonDiagnostics& diagnostics, int byte);

// Number conversion. The text is what the reader collected: an optional
// leading minus, digits, and for reals at most one '.' and one exponent.
//
// Integers: the decimal value; a text outside the signed 32-bit range gives
// the nearest bound (so an out-of-range error code never reads as success);
// a text without digits (nothing collected, a lone "-") gives 0.
std::int32_t ToInteger(std::string_view text) noexcept;
// Reals: the value of the longest leading part that is a decimal number, so
// an exponent without digits ("1e", "2.5E+") counts as absent; no number at
// all ("-", "-.", "-e5") gives 0.0; a magnitude beyond the double range gives
// +-infinity, one below it +-0.0. Independent of the C locale.
double ToReal(std::string_view text) noexcept;

// Appends the UTF-8 form of a code point up to U+10FFFF.
void AppendUtf8(std::string& out, std::uint32_t code);

}  // namespace json_detail

// One run of the reader over one stream. JsonValue::ParseStream is the way in;
// the class is public so that the reader of a stream type can be instantiated
// once in a library.
template <JsonByteStream Stream>
class JsonReader {
 public:
  JsonReader(Stream& in, JsonDiagnostics& diagnostics) : in_(in), diagnostics_(diagnostics) {}

  void Read(JsonValue& target) { ReadValue(target, 0); }

 private:
  static bool IsSpace(int byte) { return byte == '\t' || byte == '\n' || byte == '\r' || byte == ' '; }

  static int HexDigit(int byte) {
    if (byte >= '0' && byte <= '9') return byte - '0';
    if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
    if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
    return -1;
  }

  int ReadNonSpace() {
    int byte = in_.Read();
    while (IsSpace(byte)) byte = in_.Read();
    return byte;
  }

  // depth counts the objects and arrays around this value.
  void ReadValue(JsonValue& value, int depth) {
    // Text in UTF-16 or UTF-32 has a zero byte among its first two; such
    // input is refused rather than read as garbage. Fewer than two bytes
    // cannot hold a value worth reading and are left alone quietly.
    const int first = in_.Read();
    if (first == kJsonEnd) return;
    const int second = in_.Read();
    if (second == kJsonEnd) return;
    if (first == 0 || second == 0) {
      diagnostics_.Line(json_detail::kNotUtf8);
      return;
    }
    in_.StepBack();
    in_.StepBack();

    for (;;) {
      const int byte = in_.Read();
      switch (byte) {
        case kJsonEnd:
          return;
        case '"':
          value.SetString(ReadString() ? std::string_view(buffer_) : std::string_view());
          return;
        case '{':
          if (depth >= kJsonMaxDepth) return GiveUpTooDeep();
          ReadObject(value.SetObject(), depth + 1);
          return;
        case '[':
          if (depth >= kJsonMaxDepth) return GiveUpTooDeep();
          ReadArray(value.SetArray(), depth + 1);
          return;
        case '-':
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
        case '9':
          in_.StepBack();
          ReadNumber(value);
          return;
        case 'n':
          if (ReadLiteralRest("ull", Report::kYes)) return value.SetNull();
          break;
        case 't':
          if (ReadLiteralRest("rue", Report::kNo)) return value.SetBoolean(true);
          break;
        case 'f':
          if (ReadLiteralRest("alse", Report::kNo)) return value.SetBoolean(false);
          break;
        case '\t':
        case '\n':
        case '\r':
        case ' ':
          break;
        default:
          json_detail::ReportInvalidCharacter(diagnostics_, byte);
          break;
      }
    }
  }

  // A value nested too deeply ends the whole run: the value that opens it is
  // not read, and every enclosing object and array keeps what it has read so
  // far and reads no further, as if the input had ended there.
  void GiveUpTooDeep() {
    diagnostics_.Line(json_detail::kTooDeep);
    givenUp_ = true;
  }

  enum class Report { kNo, kYes };

  // Compares the bytes after the first letter of null, true or false. A byte
  // that differs is consumed.
  bool ReadLiteralRest(std::string_view rest, Report report) {
    for (const char expected : rest) {
      const int byte = in_.Read();
      if (byte == kJsonEnd) {
        if (report == Report::kYes) diagnostics_.Line(json_detail::kLiteralEnds);
        return false;
      }
      if (byte != static_cast<unsigned char>(expected)) {
        if (report == Report::kYes) diagnostics_.Line(json_detail::kInvalidLiteral);
        return false;
      }
    }
    return true;
  }

  // Reads a string after its opening quote into buffer_. Returns false when
  // the input ends before the closing quote; the string then counts as empty.
  bool ReadString() {
    buffer_.clear();
    for (;;) {
      int byte = in_.Read();
      if (byte == kJsonEnd) return false;
      if (byte == '"') return true;
      if (byte != '\\') {
        // Bytes with the high bit set and raw control bytes pass unchanged:
        // the reader leaves code pages to its callers.
        buffer_.push_back(static_cast<char>(byte));
        continue;
      }
      byte = in_.Read();
      switch (byte) {
        case kJsonEnd:
          return false;
        case '"':
        case '/':
        case '\\':
          buffer_.push_back(static_cast<char>(byte));
          break;
        case 'b':
          buffer_.push_back('\b');
          break;
        case 'f':
          buffer_.push_back('\f');
          break;
        case 'n':
          buffer_.push_back('\n');
          break;
        case 'r':
          buffer_.push_back('\r');
          break;
        case 't':
          buffer_.push_back('\t');
          break;
        case 'u':
          ReadUnicodeEscape();
          break;
        default:
          // An unknown escape is dropped whole.
          break;
      }
    }
  }

  // Reads the four bytes after \u. Every byte that is not a hexadecimal digit
  // is reported and consumed all the same, even a quote. Returns the code,
  // or -1 when the four were not all digits or the input ended among them.
  long ReadHex4() {
    long code = 0;
    bool valid = true;
    for (int i = 0; i < 4; ++i) {
      const int byte = in_.Read();
      if (byte == kJsonEnd) return -1;
      const int digit = HexDigit(byte);
      if (digit < 0) {
        diagnostics_.Line(json_detail::kInvalidEscape);
        valid = false;
      } else {
        code = code * 16 + digit;
      }
    }
    return valid ? code : -1;
  }

  static bool IsHighSurrogate(long code) { return code >= 0xD800 && code <= 0xDBFF; }
  static bool IsLowSurrogate(long code) { return code >= 0xDC00 && code <= 0xDFFF; }

  // Appends the UTF-8 form of a \u escape (after the "\u"). Characters beyond
  // U+FFFF arrive as a high and a low surrogate escape in a row (this is how
  // PHP and Python write them); the pair becomes one four-byte sequence. A
  // surrogate without its partner has no UTF-8 form and becomes U+FFFD, the
  // replacement character, so that the string stays valid UTF-8.
  void ReadUnicodeEscape() {
    constexpr std::uint32_t kReplacement = 0xFFFD;
    long code = ReadHex4();
    while (code >= 0) {
      if (IsLowSurrogate(code)) return json_detail::AppendUtf8(buffer_, kReplacement);
      if (!IsHighSurrogate(code)) return json_detail::AppendUtf8(buffer_, static_cast<std::uint32_t>(code));

      // Look for "\u" right after the high surrogate; put back what is not.
      const int backslash = in_.Read();
      if (backslash != '\\') {
        if (backslash != kJsonEnd) in_.StepBack();
        return json_detail::AppendUtf8(buffer_, kReplacement);
      }
      const int u = in_.Read();
      // The input ended inside the string: it is unterminated and reads as
      // empty whatever is appended, and nothing is left to put back.
      if (u == kJsonEnd) return;
      if (u != 'u') {
        in_.StepBack();
        in_.StepBack();
        return json_detail::AppendUtf8(buffer_, kReplacement);
      }
      const long next = ReadHex4();
      if (IsLowSurrogate(next)) {
        const long combined = 0x10000 + ((code - 0xD800) << 10) + (next - 0xDC00);
        return json_detail::AppendUtf8(buffer_, static_cast<std::uint32_t>(combined));
      }
      // The second escape is read on its own: it may start a pair itself.
      json_detail::AppendUtf8(buffer_, kReplacement);
      code = next;
    }
  }

  void ReadNumber(JsonValue& value) {
    std::string& text = buffer_;
    text.clear();
    bool fraction = false;
    bool exponent = false;

    // "00" ends the number before it has begun: nothing is collected and
    // the second zero stays in the input.
    if (in_.Peek() == '0') {
      in_.Read();
      if (in_.Peek() == '0') return value.SetInteger(json_detail::ToInteger(text));
      text.push_back('0');
    }

    for (;;) {
      const int byte = in_.Read();
      if (byte == kJsonEnd) break;
      if (byte >= '0' && byte <= '9') {
        text.push_back(static_cast<char>(byte));
      } else if (byte == '-') {
        if (text.empty()) {
          text.push_back('-');
        } else {
          diagnostics_.Line(json_detail::kMinusInNumber);
        }
      } else if (byte == '.') {
        // A second '.', or one after the exponent, is dropped.
        if (!fraction && !exponent) {
          text.push_back('.');
          fraction = true;
        }
      } else if (byte == 'e' || byte == 'E') {
        // A second exponent mark is dropped.
        if (!exponent) {
          text.push_back(static_cast<char>(byte));
          exponent = true;
          const int sign = in_.Peek();
          if (sign == '-' || sign == '+') text.push_back(static_cast<char>(in_.Read()));
        }
      } else {
        in_.StepBack();
        break;
      }
    }

    if (fraction || exponent) {
      value.SetReal(json_detail::ToReal(text));
    } else {
      value.SetInteger(json_detail::ToInteger(text));
    }
  }

  // Reads an object's members after its '{'.
  void ReadObject(JsonObject& object, int depth) {
    for (;;) {
      const int byte = in_.Read();
      if (byte == kJsonEnd || byte == '}') return;
      if (IsSpace(byte)) continue;
      if (byte != '"') {
        json_detail::ReportExpectedQuote(diagnostics_, byte);
        continue;
      }

      if (!ReadString()) return;
      int next = ReadNonSpace();
      if (next == kJsonEnd) return;
      // Without a colon, the key and the byte after it are dropped.
      if (next != ':') continue;

      const int first = ReadNonSpace();
      if (first == kJsonEnd) return;
      in_.StepBack();
      // A repeated key reads into the member it already has: a new value
      // replaces the old one, and a value that yields nothing keeps it.
      ReadValue(object[buffer_], depth);
      if (givenUp_) return;

      // Skip to the separator, starting with the value's first byte: a value
      // that began with ',' or '}' counts as that separator itself.
      next = first;
      while (next != kJsonEnd && next != ',' && next != '}') next = in_.Read();
      if (next == '}') return;
    }
  }

  // Reads an array's elements after its '['.
  void ReadArray(JsonArray& array, int depth) {
    auto& elements = array.elements_;
    for (;;) {
      const int first = in_.Read();
      if (first == kJsonEnd || first == ']') return;
      if (IsSpace(first)) continue;

      in_.StepBack();
      JsonValue& element = elements.emplace_back(JsonValue(JsonKind::Unset));
      ReadValue(element, depth);
      if (element.Kind() == JsonKind::Unset) elements.pop_back();
      if (givenUp_) return;

      int next = first;
      while (next != kJsonEnd && next != ',' && next != ']') next = in_.Read();
      if (next == ']') return;
    }
  }

  Stream& in_;
  JsonDiagnostics& diagnostics_;
  // Collects the bytes of the string or number being read.
  std::string buffer_;
  bool givenUp_ = false;
};

template <JsonByteStream Stream>
void JsonValue::ParseStream(Stream& stream, JsonDiagnostics& diagnostics) {
  JsonReader<Stream>(stream, diagnostics).Read(*this);
}

// Instantiated once in the library, for ParseText.
extern template class JsonReader<JsonTextStream>;

}  // namespace mc
