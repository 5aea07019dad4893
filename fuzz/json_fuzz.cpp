// Fuzz target for the JSON reader. Besides the sanitizers' own checks it
// holds every run to what the reader promises:
// - each diagnostic is one of the reader's lines, without a line end;
// - the result holds no unfilled slot and nests no deeper than the bound;
// - reading through a stream that checks the read/peek/step-back contract
//   gives the same value and the same lines as reading the text;
// - a copy equals its original;
// - input without bytes above 0x7F yields strings and keys in valid UTF-8
//   (only \u escapes can add non-ASCII bytes, and they must add valid ones).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "json/JsonReader.h"

namespace {

[[noreturn]] void Fail() { __builtin_trap(); }

bool IsKnownLine(std::string_view line) {
  static constexpr std::string_view kFixed[] = {
      "File is not in UTF-8, not parsing.",
      "invalid characters found",
      "json input ends incorrectly",
      "Invalid \\u character, skipping it.",
      "Expected a digit, '.', 'e' or 'E', got '-' instead, ignoring it.",
      "Nesting deeper than 128 levels, not parsing the rest.",
  };
  for (const std::string_view fixed : kFixed) {
    if (line == fixed) return true;
  }
  constexpr std::string_view kInvalidHead = "Invalid character found: '";
  if (line.size() == kInvalidHead.size() + 2 && line.substr(0, kInvalidHead.size()) == kInvalidHead &&
      line.back() == '\'') {
    return true;
  }
  constexpr std::string_view kExpectedHead = "Expected '\"', got '";
  constexpr std::string_view kExpectedTail = "', ignoring it.";
  return line.size() == kExpectedHead.size() + 1 + kExpectedTail.size() &&
         line.substr(0, kExpectedHead.size()) == kExpectedHead &&
         line.substr(kExpectedHead.size() + 1) == kExpectedTail;
}

class CheckedLines final : public mc::JsonDiagnostics {
 public:
  void Line(std::string_view text) override {
    if (!IsKnownLine(text)) Fail();
    lines.emplace_back(text);
  }
  std::vector<std::string> lines;
};

// Steps back only over bytes it handed out, at most two in a row, never after
// reporting the end of input.
class ContractStream {
 public:
  explicit ContractStream(std::string_view text) : text_(text) {}

  int Read() {
    backInARow_ = 0;
    lastWasEnd_ = position_ == text_.size();
    if (lastWasEnd_) return mc::kJsonEnd;
    return static_cast<unsigned char>(text_[position_++]);
  }

  int Peek() const { return position_ == text_.size() ? mc::kJsonEnd : static_cast<unsigned char>(text_[position_]); }

  void StepBack() {
    if (lastWasEnd_ || position_ == 0 || ++backInARow_ > 2) Fail();
    --position_;
  }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
  int backInARow_ = 0;
  bool lastWasEnd_ = false;
};

bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07;
    } else {
      return false;
    }
    if (text.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF))) return false;
    if (code >= 0xD800 && code <= 0xDFFF) return false;
    i += length;
  }
  return true;
}

void CheckTree(const mc::JsonValue& value, int depth, bool asciiInput) {
  switch (value.Kind()) {
    case mc::JsonKind::Unset:
      Fail();
    case mc::JsonKind::String:
      if (asciiInput && !IsValidUtf8(value.AsString())) Fail();
      break;
    case mc::JsonKind::Object:
      if (depth >= mc::kJsonMaxDepth) Fail();
      for (const auto& [key, member] : value.AsObject()) {
        if (asciiInput && !IsValidUtf8(key)) Fail();
        CheckTree(member, depth + 1, asciiInput);
      }
      break;
    case mc::JsonKind::Array:
      if (depth >= mc::kJsonMaxDepth) Fail();
      for (const mc::JsonValue& element : value.AsArray()) CheckTree(element, depth + 1, asciiInput);
      break;
    default:
      break;
  }
}

bool Same(const mc::JsonValue& a, const mc::JsonValue& b) {
  if (a.Kind() != b.Kind()) return false;
  switch (a.Kind()) {
    case mc::JsonKind::String:
      return a.AsString() == b.AsString();
    case mc::JsonKind::Integer:
      return a.AsInteger() == b.AsInteger();
    case mc::JsonKind::Real: {
      const double x = a.AsReal();
      const double y = b.AsReal();
      return std::memcmp(&x, &y, sizeof x) == 0;
    }
    case mc::JsonKind::Boolean:
      return a.AsBoolean() == b.AsBoolean();
    case mc::JsonKind::Object: {
      const mc::JsonObject& x = a.AsObject();
      const mc::JsonObject& y = b.AsObject();
      if (x.Count() != y.Count()) return false;
      for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j) {
        if (i->first != j->first || !Same(i->second, j->second)) return false;
      }
      return true;
    }
    case mc::JsonKind::Array: {
      const mc::JsonArray& x = a.AsArray();
      const mc::JsonArray& y = b.AsArray();
      if (x.Count() != y.Count()) return false;
      for (std::size_t i = 0; i < x.Count(); ++i) {
        if (!Same(x[i], y[i])) return false;
      }
      return true;
    }
    default:
      return true;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  bool asciiInput = true;
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) asciiInput = false;
  }

  CheckedLines textLines;
  mc::JsonValue fromText;
  fromText.ParseText(text, textLines);
  CheckTree(fromText, 0, asciiInput);

  CheckedLines streamLines;
  ContractStream stream(text);
  mc::JsonValue fromStream;
  fromStream.ParseStream(stream, streamLines);
  if (!Same(fromText, fromStream) || textLines.lines != streamLines.lines) Fail();

  const mc::JsonValue copy = fromText;
  if (!Same(copy, fromText)) Fail();
  return 0;
}
