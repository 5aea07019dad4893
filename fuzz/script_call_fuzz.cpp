// Fuzzes the decoding of what a page posts to the script channel: any value a page can build
// (objects, arrays, texts, numbers, booleans, null) as the message, with names, argument kinds
// and sizes from the input. The input's first byte stretches every text of the value so that
// the size bounds (a name, a text, the whole message) are crossed with small inputs; the rest
// is JSON, parsed by the engine itself. Each decoded call is checked against the bounds it
// promises and its texts converted as the client keeps them.
#include <jsc/jsc.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "backends/gtk/GtkScriptBridge.h"
#include "web/ScriptText.h"

namespace {

JSCContext* Context() {
  static JSCContext* context = jsc_context_new();
  return context;
}

// Every text of `value` repeated `times` times, in the engine: the input stays small, the
// strings the decoder meets do not.
JSCValue* Stretched(JSCContext* context, JSCValue* value, unsigned times) {
  if (times <= 1) return value;
  JSCValue* stretch = jsc_context_evaluate(context,
                                           "(function s(v, n) {"
                                           "  if (typeof v === 'string') return v.repeat(n);"
                                           "  if (v === null || typeof v !== 'object') return v;"
                                           "  for (const k of Object.keys(v)) v[k] = s(v[k], n);"
                                           "  return v; })",
                                           -1);
  JSCValue* result = jsc_value_function_call(stretch, JSC_TYPE_VALUE, value, G_TYPE_UINT, times, G_TYPE_NONE);
  g_object_unref(stretch);
  g_object_unref(value);
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // 1, 2, 4 ... 2^15 times: past every bound the decoder keeps, from a text of a few units.
  const unsigned times = 1u << (data[0] % 16);
  const std::string json(reinterpret_cast<const char*>(data + 1), size - 1);
  JSCContext* context = Context();
  JSCValue* parsed = jsc_value_new_from_json(context, json.c_str());
  if (jsc_context_get_exception(context) != nullptr) jsc_context_clear_exception(context);
  if (parsed == nullptr) return 0;
  JSCValue* message = Stretched(context, parsed, times);
  if (jsc_context_get_exception(context) != nullptr) jsc_context_clear_exception(context);
  if (message == nullptr) return 0;

  const std::optional<mc::ScriptCallMessage> call = mc::DecodeScriptCall(message);
  if (call) {
    if (call->method.empty() || call->method.size() > mc::kMaxScriptNameUnits) std::abort();
    if (call->args.size() > mc::kMaxScriptArguments) std::abort();
    if (call->TextUnits() > mc::kMaxScriptMessageUnits) std::abort();
    for (const mc::ScriptValue& arg : call->args) {
      if (arg.text.size() > mc::kMaxScriptTextUnits) std::abort();
      (void)mc::ScriptTextToGbk(arg);
    }
  }
  g_object_unref(message);
  return 0;
}
