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
};

// Null when `message` is not an object with a string `name` and an array `args` of at most
// kMaxScriptArguments elements.
std::optional<ScriptCallMessage> DecodeScriptCall(JSCValue* message);

}  // namespace mc
