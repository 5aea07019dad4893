// GTK backend, script bridge: the page's side of window.external as a user script, and the
// decoding of the messages it posts.
#include "backends/gtk/GtkScriptBridge.h"

#include <cstdint>
#include <cstdio>
#include <utility>

#include "platform/Codepage.h"

namespace mc {
namespace {

// A JavaScript string literal holding `text`; anything but plain letters and digits is escaped,
// so no name can end the literal or the script.
std::string JsStringLiteral(const std::u16string& text) {
  std::string out = "\"";
  for (char16_t c : text) {
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_') {
      out += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
    }
  }
  return out + "\"";
}

// Owns one reference to a JSCValue.
class JsRef {
 public:
  explicit JsRef(JSCValue* value) : value_(value) {}
  ~JsRef() {
    if (value_ != nullptr) g_object_unref(value_);
  }
  JsRef(JsRef&& other) noexcept : value_(std::exchange(other.value_, nullptr)) {}
  JsRef(const JsRef&) = delete;
  JsRef& operator=(const JsRef&) = delete;
  JsRef& operator=(JsRef&&) = delete;
  JSCValue* get() const { return value_; }

 private:
  JSCValue* value_;
};

// The length of a string value in UTF-16 units, read from the engine without converting the
// text: a page decides how long its strings are, and a copy of a huge one is what costs.
size_t StringUnits(JSCValue* text) {
  const JsRef length(jsc_value_object_get_property(text, "length"));
  if (length.get() == nullptr || !jsc_value_is_number(length.get())) return SIZE_MAX;
  const double units = jsc_value_to_double(length.get());
  return units >= 0 && units <= static_cast<double>(SIZE_MAX / 2) ? static_cast<size_t>(units) : SIZE_MAX;
}

std::u16string StringOf(JSCValue* value) {
  // As bytes, so that a NUL inside the text does not end it.
  GBytes* bytes = jsc_value_to_string_as_bytes(value);
  if (bytes == nullptr) return {};
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  std::u16string text = Utf8ToUtf16(std::string_view(data != nullptr ? data : "", size));
  g_bytes_unref(bytes);
  return text;
}

// `units` is the length of a string value, read before; a text too long to be read arrives as
// a value of kind "other", as the client's limits say, and is never converted.
ScriptValue ValueOf(JSCValue* value, size_t units) {
  if (jsc_value_is_undefined(value)) return ScriptValue::Undefined();
  if (jsc_value_is_null(value)) return ScriptValue::Null();
  if (jsc_value_is_boolean(value)) return ScriptValue::Bool(jsc_value_to_boolean(value));
  if (jsc_value_is_number(value)) return ScriptValue::Number(jsc_value_to_double(value));
  if (jsc_value_is_string(value) && units <= kMaxScriptTextUnits) return ScriptValue::String(StringOf(value));
  return ScriptValue::Other();
}

}  // namespace

std::string BridgeScriptSource(const std::vector<std::u16string>& methodNames) {
  std::string names;
  // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) about "text" + std::string.
  for (const std::u16string& name : methodNames) {
    if (!names.empty()) names.push_back(',');
    names.append(JsStringLiteral(name));
  }
  // Arguments that postMessage cannot carry (functions, symbols, big integers) or that the
  // client never reads (objects) travel as {}, which arrives as a value of kind "other". The
  // client's bounds hold here, before a message is built: a text longer than the client reads
  // travels as {} too, and a call with more arguments than the client takes is not posted, so a
  // page cannot make the engine copy and queue texts that the client would throw away.
  std::string bounds = "var maxText = ";
  bounds.append(std::to_string(kMaxScriptTextUnits)).append(", maxArgs = ");
  bounds.append(std::to_string(kMaxScriptArguments)).append(";\n");
  return R"JS((function () {
  'use strict';
  var handlers = window.webkit && window.webkit.messageHandlers;
  var channel = handlers && handlers[")JS" +
         std::string(kScriptChannel) + R"JS("];
  if (!channel) return;
  var post = channel.postMessage.bind(channel);
  )JS" + bounds +
         R"JS(  var external = {};
  [)JS" + names +
         R"JS(].forEach(function (name) {
    external[name] = function () {
      if (arguments.length > maxArgs) return;
      var args = [];
      for (var i = 0; i < arguments.length; i++) {
        var v = arguments[i], t = typeof v;
        if (t === 'string' && v.length > maxText) v = {};
        args[i] = (v === null || t === 'undefined' || t === 'number' || t === 'string' || t === 'boolean') ? v : {};
      }
      post({name: name, args: args});
    };
  });
  Object.defineProperty(window, 'external', {value: Object.freeze(external), enumerable: true});
})();
)JS";
}

std::optional<ScriptCallMessage> DecodeScriptCall(JSCValue* message) {
  // The cheapest checks first: most of what a careless or hostile page posts fails one of them.
  if (message == nullptr || !jsc_value_is_object(message) || jsc_value_is_array(message)) return std::nullopt;
  const JsRef name(jsc_value_object_get_property(message, "name"));
  if (name.get() == nullptr || !jsc_value_is_string(name.get())) return std::nullopt;
  const size_t nameUnits = StringUnits(name.get());
  if (nameUnits == 0 || nameUnits > kMaxScriptNameUnits) return std::nullopt;
  const JsRef args(jsc_value_object_get_property(message, "args"));
  if (args.get() == nullptr || !jsc_value_is_array(args.get())) return std::nullopt;
  const JsRef length(jsc_value_object_get_property(args.get(), "length"));
  if (length.get() == nullptr || !jsc_value_is_number(length.get())) return std::nullopt;
  const double count = jsc_value_to_double(length.get());
  if (!(count >= 0 && count <= static_cast<double>(kMaxScriptArguments))) return std::nullopt;

  // Sizes of every text first, from the engine's values; only a message within the bound is
  // converted at all.
  std::vector<JsRef> elements;
  std::vector<size_t> units;
  size_t total = nameUnits;
  for (unsigned i = 0; i < static_cast<unsigned>(count); ++i) {
    JsRef element(jsc_value_object_get_property_at_index(args.get(), i));
    const bool text = element.get() != nullptr && jsc_value_is_string(element.get());
    units.push_back(text ? StringUnits(element.get()) : 0);
    if (units.back() > kMaxScriptMessageUnits - total) return std::nullopt;
    total += units.back();
    elements.push_back(std::move(element));
  }

  ScriptCallMessage call;
  call.method = StringOf(name.get());
  if (call.method.empty()) return std::nullopt;
  for (size_t i = 0; i < elements.size(); ++i) {
    JSCValue* element = elements[i].get();
    call.args.push_back(element != nullptr ? ValueOf(element, units[i]) : ScriptValue::Undefined());
  }
  return call;
}

size_t ScriptCallMessage::TextUnits() const {
  size_t units = method.size();
  for (const ScriptValue& arg : args) units += arg.text.size();
  return units;
}

}  // namespace mc
