#pragma once

#include <charconv>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "json/JsonReader.h"

namespace mc::test {

// Collects the reader's diagnostic lines.
class CollectedLines final : public JsonDiagnostics {
 public:
  void Line(std::string_view text) override { lines.emplace_back(text); }
  std::vector<std::string> lines;
};

// Appends bytes quoted, every byte outside printable ASCII (and " and \)
// as \xHH.
inline void DumpBytes(std::string_view bytes, std::string& out) {
  out.push_back('"');
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F || byte == '"' || byte == '\\') {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out.append(hex);
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
}

// A compact, unambiguous rendering of a value for comparisons: strings and
// keys as DumpBytes writes them, integers as digits, reals as R and their
// shortest form, objects and arrays as in JSON without spaces.
inline void Dump(const JsonValue& value, std::string& out) {
  switch (value.Kind()) {
    case JsonKind::String:
      DumpBytes(value.AsString(), out);
      break;
    case JsonKind::Integer:
      out.append(std::to_string(value.AsInteger()));
      break;
    case JsonKind::Real: {
      char text[64];
      const auto result = std::to_chars(text, text + sizeof text, value.AsReal());
      out.push_back('R');
      out.append(text, result.ptr);
      break;
    }
    case JsonKind::Object: {
      out.push_back('{');
      bool first = true;
      for (const auto& [key, member] : value.AsObject()) {
        if (!first) out.push_back(',');
        first = false;
        DumpBytes(key, out);
        out.push_back(':');
        Dump(member, out);
      }
      out.push_back('}');
      break;
    }
    case JsonKind::Array: {
      out.push_back('[');
      bool first = true;
      for (const JsonValue& element : value.AsArray()) {
        if (!first) out.push_back(',');
        first = false;
        Dump(element, out);
      }
      out.push_back(']');
      break;
    }
    case JsonKind::Boolean:
      out.append(value.AsBoolean() ? "true" : "false");
      break;
    case JsonKind::Null:
      out.append("null");
      break;
    case JsonKind::Unset:
      out.append("UNSET");
      break;
  }
}

inline std::string Dump(const JsonValue& value) {
  std::string out;
  Dump(value, out);
  return out;
}

// A stream that holds the reader to its contract: it steps back only over
// bytes it has handed out, never over more than two in a row, and never over
// the end of input. Violations are counted rather than thrown, so a test can
// report them next to the case that caused them.
class CheckedStream {
 public:
  explicit CheckedStream(std::string_view text) : text_(text) {}

  int Read() {
    backInARow_ = 0;
    if (position_ == text_.size()) {
      lastWasEnd_ = true;
      return kJsonEnd;
    }
    lastWasEnd_ = false;
    return static_cast<unsigned char>(text_[position_++]);
  }

  int Peek() const { return position_ == text_.size() ? kJsonEnd : static_cast<unsigned char>(text_[position_]); }

  void StepBack() {
    if (lastWasEnd_ || position_ == 0 || ++backInARow_ > 2) {
      ++violations_;
      return;
    }
    --position_;
  }

  std::size_t Position() const { return position_; }
  int Violations() const { return violations_; }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
  int backInARow_ = 0;
  bool lastWasEnd_ = false;
  int violations_ = 0;
};

}  // namespace mc::test
