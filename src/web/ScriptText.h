#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/ScriptValue.h"

namespace mc {

// Text fields filled from page script hold this many bytes with their terminating zero.
inline constexpr size_t kScriptTextField = 256;

// A text argument of page script as the program keeps it: converted from UTF-16 to GBK.
// Nothing when the argument is not a string or the converted text does not fit its field.
std::optional<std::string> ScriptTextToGbk(const ScriptValue& value);

}  // namespace mc
