#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mc {

// The kinds of value that page script can hand the client in a call. Numbers that are whole
// and fit 32 bits arrive as kInt32, every other number as kReal; objects, functions and the
// like arrive as kOther, which the client never reads.
enum class ScriptKind { kUndefined, kNull, kBool, kInt32, kReal, kString, kOther };

// One argument of a script call. Text is UTF-16, as the script engine holds it.
struct ScriptValue {
  ScriptKind kind = ScriptKind::kUndefined;
  int32_t integer = 0;
  double real = 0;
  bool boolean = false;
  std::u16string text;

  static ScriptValue Undefined() { return {}; }
  static ScriptValue Null() { return {.kind = ScriptKind::kNull}; }
  static ScriptValue Bool(bool b) { return {.kind = ScriptKind::kBool, .boolean = b}; }
  static ScriptValue Int32(int32_t i) { return {.kind = ScriptKind::kInt32, .integer = i}; }
  static ScriptValue Real(double d) { return {.kind = ScriptKind::kReal, .real = d}; }
  static ScriptValue String(std::u16string s) { return {.kind = ScriptKind::kString, .text = std::move(s)}; }
  static ScriptValue Other() { return {.kind = ScriptKind::kOther}; }
  // A number as the script engine types it: whole values in the 32-bit range are integers.
  static ScriptValue Number(double d);
};

// Limits on what page script can hand over in one call; a page can send anything, and nothing
// the client does needs more. A longer text arrives as kOther; a call with more arguments or a
// longer method name is dropped. A backend that reads a page's messages also drops one whose
// name and texts together are longer than kMaxScriptMessageUnits, measured before any text is
// read or cut, so that no message costs more than reading that much.
inline constexpr size_t kMaxScriptTextUnits = 4096;
inline constexpr size_t kMaxScriptArguments = 64;
inline constexpr size_t kMaxScriptNameUnits = 256;
inline constexpr size_t kMaxScriptMessageUnits = size_t{1} << 20;  // 2 MiB of UTF-16

// The arguments of one script call as the called object receives them: in reverse order, so
// that index 0 is the call's last argument. FromStart and FromEnd count from the call's side.
class ScriptArgs {
 public:
  ScriptArgs() = default;
  static ScriptArgs FromCallOrder(std::vector<ScriptValue> callOrder);

  size_t Count() const { return reversed_.size(); }
  const ScriptValue& operator[](size_t index) const { return reversed_[index]; }
  // The call's argument at `position` (0 = first), or null when there are not that many.
  const ScriptValue* FromStart(size_t position) const;
  // Counting back from the call's last argument (0 = last), or null when there are not that many.
  const ScriptValue* FromEnd(size_t position) const;

 private:
  std::vector<ScriptValue> reversed_;
};

}  // namespace mc
