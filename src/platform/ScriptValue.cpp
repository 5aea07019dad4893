#include "platform/ScriptValue.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mc {

ScriptValue ScriptValue::Number(double d) {
  // Minus zero is whole and in range, so it becomes the integer 0, as script engines pass it.
  if (std::isfinite(d) && std::trunc(d) == d && d >= std::numeric_limits<int32_t>::min() &&
      d <= std::numeric_limits<int32_t>::max()) {
    return Int32(static_cast<int32_t>(d));
  }
  return Real(d);
}

ScriptArgs ScriptArgs::FromCallOrder(std::vector<ScriptValue> callOrder) {
  ScriptArgs args;
  args.reversed_ = std::move(callOrder);
  std::reverse(args.reversed_.begin(), args.reversed_.end());
  return args;
}

const ScriptValue* ScriptArgs::FromStart(size_t position) const {
  if (position >= reversed_.size()) return nullptr;
  return &reversed_[reversed_.size() - 1 - position];
}

const ScriptValue* ScriptArgs::FromEnd(size_t position) const {
  return position < reversed_.size() ? &reversed_[position] : nullptr;
}

}  // namespace mc
