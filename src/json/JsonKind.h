#pragma once

#include <cstdint>

namespace mc {

// The kind tag of a JsonValue. The numbering is part of the model: String is
// 0 and Unset is 7, in this order.
enum class JsonKind : std::uint8_t {
  String = 0,
  Integer = 1,  // signed 32-bit; numbers without a fraction or exponent
  Real = 2,     // IEEE double; numbers with a fraction or exponent
  Object = 3,
  Array = 4,
  Boolean = 5,
  Null = 6,   // the kind of a newly made value
  Unset = 7,  // transient: an array slot the reader has not filled yet
};

}  // namespace mc
