#pragma once

#include <jsc/jsc.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ScriptValue.h"

namespace mc {

// The two halves of window.external on WebKitGTK. Page side: a user script, run at document
// start in every frame, defines window.external as a frozen object whose methods are exactly
// the given names; each method posts {name, args} to the script message handler named
// kScriptChannel and returns undefined. Client side: DecodeScriptCall checks a posted message,
// which any page can also send directly, and turns it into a call.

inline constexpr const char* kScriptChannel = "mcExternal";

// The user script for an external object with these methods.
std::string BridgeScriptSource(const std::vector<std::u16string>& methodNames);

// The user style sheet that removes scroll bars and leaves scrolling alone.
inline constexpr const char* kNoScrollBarsStyle = "::-webkit-scrollbar{display:none !important}";

struct ScriptCallMessage {
  std::u16string method;
  std::vector<ScriptValue> args;  // in call order

  // The text the call holds, in UTF-16 units: what keeping it costs.
  size_t TextUnits() const;
};

// Null when `message` is not an object with a string `name` of 1 to kMaxScriptNameUnits units
// and an array `args` of at most kMaxScriptArguments elements, or when its name and texts
// together are longer than kMaxScriptMessageUnits. Sizes are read from the engine's values
// before any text is converted; a text longer than kMaxScriptTextUnits becomes a value of kind
// "other" without being converted.
std::optional<ScriptCallMessage> DecodeScriptCall(JSCValue* message);

}  // namespace mc
