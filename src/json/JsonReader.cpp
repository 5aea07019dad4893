/*
 * Holds the parts of the JSON reader that don't depend on the stream type: the entry point for
 * byte strings, the default diagnostics sink, and the helpers that turn collected bytes into
 * numbers, UTF-8 and diagnostic lines. ParseText wraps its text in a stream and runs the template
 * reader, which calls back into the json_detail helpers as it meets numbers, escapes and stray
 * bytes. The helpers keep no state between calls.
 */
#include "json/JsonReader.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <system_error>

namespace mc {

// Pairs with the extern template declaration in the header, which stops other files from
// instantiating this reader themselves; without this line they would fail to link.
template class JsonReader<JsonTextStream>;

void JsonValue::ParseText(std::string_view text, JsonDiagnostics& diagnostics) {
  JsonTextStream stream(text);
  ParseStream(stream, diagnostics);
}

namespace {

class StdoutSink final : public JsonDiagnostics {
 public:
  void Line(std::string_view text) override {
    // One write per line, so that a line is never split by other output.
    std::string line;
    line.reserve(text.size() + 1);
    line.append(text);
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
  }
};

// Where the first significant digit of a decimal text stands, as a power of
// ten (roughly the decimal exponent of its value), saturated far beyond the
// range of a double. Only its sign is used: to tell overflow from underflow.
long long DecimalMagnitude(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  long long magnitude = 0;
  bool significant = false;
  bool inFraction = false;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    const char c = text[i];
    if (c == '.') {
      inFraction = true;
    } else if (!inFraction) {
      if (significant || c != '0') {
        significant = true;
        // The caps here and below keep very long digit runs from growing the count without limit.
        if (magnitude < 100000) ++magnitude;
      }
    } else if (!significant) {
      if (c != '0') {
        significant = true;
      } else if (magnitude > -100000) {
        // Zeros between the point and the first significant digit lower the result: "0.005" gives
        // -2, and "0.005e3" gives -2 + 3 = 1.
        --magnitude;
      }
    }
  }
  long long exponent = 0;
  if (i < text.size()) {
    ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    for (; i < text.size(); ++i) {
      // Growth stops at six digits, at most 999999, so a long exponent cannot overflow.
      if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
    }
    if (negative) exponent = -exponent;
  }
  return magnitude + exponent;
}

}  // namespace

JsonDiagnostics& StdoutDiagnostics() {
  // Never deleted, so that static objects destroyed at exit can still report through it.
  static StdoutSink* const sink = new StdoutSink();
  return *sink;
}

namespace json_detail {

void ReportInvalidCharacter(JsonDiagnostics& diagnostics, int byte) {
  std::string line = "Invalid character found: '";
  line.push_back(static_cast<char>(byte));
  line.push_back('\'');
  diagnostics.Line(line);
}

void ReportExpectedQuote(JsonDiagnostics& diagnostics, int byte) {
  std::string line = "Expected '\"', got '";
  line.push_back(static_cast<char>(byte));
  line.append("', ignoring it.");
  diagnostics.Line(line);
}

std::int32_t ToInteger(std::string_view text) noexcept {
  std::int32_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  (void)end;
  // from_chars leaves number untouched when out of range, so the sign picks the bound:
  // "2147483648" gives 2147483647. The text cannot be empty here, which makes front() valid.
  if (error == std::errc::result_out_of_range) {
    return text.front() == '-' ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
  }
  return error == std::errc() ? number : 0;
}

double ToReal(std::string_view text) noexcept {
  double number = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  (void)end;
  if (error == std::errc::result_out_of_range) {
    const bool negative = text.front() == '-';
    // from_chars reports too large and too small alike: "1e400" has magnitude 401 and gives
    // infinity, "1e-400" has -399 and gives zero.
    const double magnitude = DecimalMagnitude(text) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -magnitude : magnitude;
  }
  return error == std::errc() ? number : 0.0;
}

// Surrogates are not checked here; the reader pairs or replaces them first. For example, U+20AC
// takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

}  // namespace json_detail
}  // namespace mc
