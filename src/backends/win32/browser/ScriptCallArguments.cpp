// Win32 backend, browser: the arguments of page script's calls on window.external, from
// VARIANTs to the client's script values.
#include "backends/win32/browser/ScriptCallArguments.h"

#include <oleauto.h>

#include <algorithm>
#include <iterator>

namespace mc {
namespace {

// A value passed by reference (as some engines pass their variables) is read through once;
// deeper indirection is no plain script value.
const VARIANT& Referenced(const VARIANT& value) {
  if (V_VT(&value) == (VT_BYREF | VT_VARIANT) && V_VARIANTREF(&value) != nullptr) return *V_VARIANTREF(&value);
  return value;
}

size_t TextUnitsOf(const VARIANT& value) {
  const VARIANT& plain = Referenced(value);
  if (V_VT(&plain) == VT_BSTR) return SysStringLen(V_BSTR(&plain));
  if (V_VT(&plain) == (VT_BYREF | VT_BSTR) && V_BSTRREF(&plain) != nullptr) return SysStringLen(*V_BSTRREF(&plain));
  return 0;
}

ScriptValue TextValue(BSTR text) {
  const UINT units = SysStringLen(text);
  if (units > kMaxScriptTextUnits) return ScriptValue::Other();
  return ScriptValue::String(std::u16string(reinterpret_cast<const char16_t*>(text), units));
}

// The kinds that script engines use for numbers, whole or not.
bool IsNumber(VARTYPE type) {
  constexpr VARTYPE kNumbers[] = {VT_I1,  VT_UI1,  VT_I2, VT_UI2, VT_I4, VT_UI4,
                                  VT_INT, VT_UINT, VT_I8, VT_UI8, VT_R4, VT_R8};
  return std::find(std::begin(kNumbers), std::end(kNumbers), type) != std::end(kNumbers);
}

}  // namespace

ScriptValue ScriptValueOfVariant(const VARIANT& value) {
  const VARIANT& v = Referenced(value);
  switch (V_VT(&v)) {
    case VT_EMPTY:
      return ScriptValue::Undefined();
    case VT_NULL:
      return ScriptValue::Null();
    case VT_BOOL:
      return ScriptValue::Bool(V_BOOL(&v) != VARIANT_FALSE);
    case VT_BSTR:
      return TextValue(V_BSTR(&v));
    case VT_BYREF | VT_BSTR:
      return V_BSTRREF(&v) != nullptr ? TextValue(*V_BSTRREF(&v)) : ScriptValue::Other();
    default:
      break;
  }
  if (!IsNumber(V_VT(&v))) return ScriptValue::Other();
  VARIANT number = v;  // a plain number owns nothing: the copy needs no clearing
  VARIANT real;
  VariantInit(&real);
  if (FAILED(VariantChangeType(&real, &number, 0, VT_R8))) return ScriptValue::Other();
  return ScriptValue::Number(V_R8(&real));
}

std::optional<std::vector<ScriptValue>> ReadScriptCallArguments(std::u16string_view method, const DISPPARAMS* params) {
  if (params == nullptr) return std::vector<ScriptValue>{};
  if (params->cNamedArgs > params->cArgs || (params->cArgs > 0 && params->rgvarg == nullptr)) return std::nullopt;
  const size_t count = params->cArgs - params->cNamedArgs;
  if (count > kMaxScriptArguments) return std::nullopt;
  // rgvarg holds the named arguments first, then the positional ones last argument first.
  const VARIANT* positional = params->rgvarg + params->cNamedArgs;
  size_t total = method.size();
  for (size_t i = 0; i < count; ++i) {
    const size_t units = TextUnitsOf(positional[i]);
    if (units > kMaxScriptMessageUnits || total > kMaxScriptMessageUnits - units) return std::nullopt;
    total += units;
  }
  std::vector<ScriptValue> callOrder;
  callOrder.reserve(count);
  for (size_t i = count; i-- > 0;) callOrder.push_back(ScriptValueOfVariant(positional[i]));
  return callOrder;
}

}  // namespace mc
