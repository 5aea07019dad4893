#pragma once

#include <oaidl.h>

#include <optional>
#include <string_view>
#include <vector>

#include "platform/ScriptValue.h"

namespace mc {

// The arguments of a call that page script makes on the external object, read from the
// engine's DISPPARAMS under the limits of ScriptValue.h. Null when the call breaks them: more
// than kMaxScriptArguments arguments, or a name and texts together longer than
// kMaxScriptMessageUnits (measured from the strings' stored lengths before any text is copied).
// A text longer than kMaxScriptTextUnits, and any value that is not a plain script value
// (objects, dates, currency, arrays), arrives as kind "other" and is never read. Named
// arguments (the engine's `this`) are not the call's own and are left out. In call order.
std::optional<std::vector<ScriptValue>> ReadScriptCallArguments(std::u16string_view method, const DISPPARAMS* params);

// One argument as page script meant it, under the same limits on kind and text.
ScriptValue ScriptValueOfVariant(const VARIANT& value);

}  // namespace mc
