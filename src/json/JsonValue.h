#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/JsonDiagnostics.h"
#include "json/JsonKind.h"
#include "json/JsonStream.h"

namespace mc {

class JsonObject;
class JsonArray;

template <JsonByteStream Stream>
class JsonReader;

// A tagged JSON value. Strings, objects and arrays live on the heap and are
// owned by the value alone; copies are deep. The accessors never fail: asked
// for a kind the value does not hold, they return an empty default.
class JsonValue {
 public:
  JsonValue() noexcept = default;  // Null
  JsonValue(const JsonValue& other);
  JsonValue(JsonValue&& other) noexcept;
  JsonValue& operator=(const JsonValue& other);
  JsonValue& operator=(JsonValue&& other) noexcept;
  ~JsonValue();

  // Reads the first JSON value of the stream into this value and leaves the
  // rest of the stream unread. Input the reader cannot use is skipped with a
  // diagnostic line; when no value is found, this value keeps its content.
  // Defined in json/JsonReader.h: include that header to call it.
  template <JsonByteStream Stream>
  void ParseStream(Stream& stream, JsonDiagnostics& diagnostics = StdoutDiagnostics());

  // ParseStream over a byte string.
  void ParseText(std::string_view text, JsonDiagnostics& diagnostics = StdoutDiagnostics());

  JsonKind Kind() const noexcept { return kind_; }

  // The payload when the kind matches, else the shared empty string, 0, 0.0,
  // false, the shared empty object or the shared empty array. Nothing is ever
  // converted: a Real or a String of digits gives AsInteger() == 0.
  const std::string& AsString() const noexcept;
  std::int32_t AsInteger() const noexcept;
  double AsReal() const noexcept;
  bool AsBoolean() const noexcept;
  const JsonObject& AsObject() const noexcept;
  const JsonArray& AsArray() const noexcept;

 private:
  template <JsonByteStream Stream>
  friend class JsonReader;
  friend class JsonArray;

  explicit JsonValue(JsonKind kind) noexcept : kind_(kind) {}

  // Each setter releases the old payload before it makes the new one.
  void SetString(std::string_view text);
  JsonObject& SetObject();
  JsonArray& SetArray();
  void SetInteger(std::int32_t number) noexcept;
  void SetReal(double number) noexcept;
  void SetBoolean(bool flag) noexcept;
  void SetNull() noexcept;
  void Release() noexcept;

  union Payload {
    std::int32_t integer;
    double real;
    bool boolean;
    std::string* string;
    JsonObject* object;
    JsonArray* array;
  };

  JsonKind kind_ = JsonKind::Null;
  Payload payload_{};
};

// Members by key, unique, in key order: keys compare as unsigned bytes, and a
// key that is a prefix of another sorts first.
class JsonObject {
 public:
  using Members = std::map<std::string, JsonValue, std::less<>>;
  using iterator = Members::iterator;
  using const_iterator = Members::const_iterator;

  // The member with this key. A missing key is added first with a Null
  // value, so reading an absent member yields the accessors' defaults.
  JsonValue& operator[](std::string_view key);

  std::size_t Count() const noexcept { return members_.size(); }
  bool Empty() const noexcept { return members_.empty(); }

  iterator begin() noexcept { return members_.begin(); }
  iterator end() noexcept { return members_.end(); }
  const_iterator begin() const noexcept { return members_.begin(); }
  const_iterator end() const noexcept { return members_.end(); }

 private:
  Members members_;
};

// Elements in input order.
class JsonArray {
 public:
  std::size_t Count() const noexcept { return elements_.size(); }
  bool Empty() const noexcept { return elements_.empty(); }

  // index must be below Count().
  const JsonValue& operator[](std::size_t index) const { return elements_[index]; }
  JsonValue& operator[](std::size_t index) { return elements_[index]; }

  std::vector<JsonValue>::const_iterator begin() const noexcept { return elements_.begin(); }
  std::vector<JsonValue>::const_iterator end() const noexcept { return elements_.end(); }

 private:
  template <JsonByteStream Stream>
  friend class JsonReader;

  std::vector<JsonValue> elements_;
};

inline void JsonValue::Release() noexcept {
  switch (kind_) {
    case JsonKind::String:
      delete payload_.string;
      break;
    case JsonKind::Object:
      delete payload_.object;
      break;
    case JsonKind::Array:
      delete payload_.array;
      break;
    default:
      break;
  }
  kind_ = JsonKind::Null;
  payload_ = Payload{};
}

inline void JsonValue::SetString(std::string_view text) {
  Release();
  payload_.string = new std::string(text);
  kind_ = JsonKind::String;
}

inline JsonObject& JsonValue::SetObject() {
  Release();
  payload_.object = new JsonObject();
  kind_ = JsonKind::Object;
  return *payload_.object;
}

inline JsonArray& JsonValue::SetArray() {
  Release();
  payload_.array = new JsonArray();
  kind_ = JsonKind::Array;
  return *payload_.array;
}

inline void JsonValue::SetInteger(std::int32_t number) noexcept {
  Release();
  payload_.integer = number;
  kind_ = JsonKind::Integer;
}

inline void JsonValue::SetReal(double number) noexcept {
  Release();
  payload_.real = number;
  kind_ = JsonKind::Real;
}

inline void JsonValue::SetBoolean(bool flag) noexcept {
  Release();
  payload_.boolean = flag;
  kind_ = JsonKind::Boolean;
}

inline void JsonValue::SetNull() noexcept { Release(); }

inline JsonValue::JsonValue(JsonValue&& other) noexcept : kind_(other.kind_), payload_(other.payload_) {
  other.kind_ = JsonKind::Null;
  other.payload_ = Payload{};
}

inline JsonValue& JsonValue::operator=(JsonValue&& other) noexcept {
  if (this != &other) {
    // The old payload goes only after the new one is taken, so that a value
    // held inside it can be moved in.
    JsonValue old(std::move(*this));
    kind_ = other.kind_;
    payload_ = other.payload_;
    other.kind_ = JsonKind::Null;
    other.payload_ = Payload{};
  }
  return *this;
}

inline JsonValue::~JsonValue() { Release(); }

}  // namespace mc
