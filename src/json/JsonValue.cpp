#include "json/JsonValue.h"

#include <utility>

namespace mc {

namespace {

// The shared defaults of the accessors. They are made on first use and never
// destroyed, so that they stay valid for the whole life of the program, also
// while other static objects are torn down at exit.
const std::string& EmptyString() {
  static const std::string* const empty = new std::string();
  return *empty;
}

const JsonObject& EmptyObject() {
  static const JsonObject* const empty = new JsonObject();
  return *empty;
}

const JsonArray& EmptyArray() {
  static const JsonArray* const empty = new JsonArray();
  return *empty;
}

}  // namespace

JsonValue::JsonValue(const JsonValue& other) {
  switch (other.kind_) {
    case JsonKind::String:
      payload_.string = new std::string(*other.payload_.string);
      break;
    case JsonKind::Object:
      payload_.object = new JsonObject(*other.payload_.object);
      break;
    case JsonKind::Array:
      payload_.array = new JsonArray(*other.payload_.array);
      break;
    case JsonKind::Unset:
      // An unfilled slot has nothing to copy; the copy is an ordinary Null.
      return;
    default:
      payload_ = other.payload_;
      break;
  }
  kind_ = other.kind_;
}

JsonValue& JsonValue::operator=(const JsonValue& other) {
  // Copy first: other may live inside this value's payload.
  JsonValue copy(other);
  *this = std::move(copy);
  return *this;
}

const std::string& JsonValue::AsString() const noexcept {
  return kind_ == JsonKind::String ? *payload_.string : EmptyString();
}

std::int32_t JsonValue::AsInteger() const noexcept { return kind_ == JsonKind::Integer ? payload_.integer : 0; }

double JsonValue::AsReal() const noexcept { return kind_ == JsonKind::Real ? payload_.real : 0.0; }

bool JsonValue::AsBoolean() const noexcept { return kind_ == JsonKind::Boolean && payload_.boolean; }

const JsonObject& JsonValue::AsObject() const noexcept {
  return kind_ == JsonKind::Object ? *payload_.object : EmptyObject();
}

const JsonArray& JsonValue::AsArray() const noexcept {
  return kind_ == JsonKind::Array ? *payload_.array : EmptyArray();
}

JsonValue& JsonObject::operator[](std::string_view key) {
  auto it = members_.lower_bound(key);
  if (it == members_.end() || it->first != key) {
    it = members_.emplace_hint(it, std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple());
  }
  return it->second;
}

}  // namespace mc
