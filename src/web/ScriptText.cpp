#include "web/ScriptText.h"

#include "platform/Codepage.h"

namespace mc {

std::optional<std::string> ScriptTextToGbk(const ScriptValue& value) {
  if (value.kind != ScriptKind::kString) return std::nullopt;
  // A character takes one or two UTF-16 units and becomes at least one byte, so a text this
  // long cannot fit: no need to convert it.
  if (value.text.size() >= 2 * kScriptTextField) return std::nullopt;
  std::string gbk = Utf16ToGbk(value.text);
  if (gbk.size() + 1 > kScriptTextField) return std::nullopt;
  return gbk;
}

}  // namespace mc
