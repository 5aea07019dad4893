// Win32 backend, browser: window.external, the control's document host's methods as an
// IDispatch for page script.
#include "backends/win32/browser/ExternalDispatch.h"

#include <oleauto.h>

#include <wrl/client.h>

#include <cwchar>

#include "backends/win32/browser/ScriptCallArguments.h"

namespace mc {
namespace {

// One method of the external object as a value: script calls it as the object's default member.
class MethodObject final : public UntypedDispatch {
 public:
  MethodObject(ExternalDispatch& owner, DISPID method) : owner_(&owner), method_(method) {}

  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids) override {
    for (UINT i = 0; ids != nullptr && i < count; ++i) ids[i] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO* exception, UINT* argError) override {
    if (id != DISPID_VALUE || (flags & DISPATCH_METHOD) == 0) return DISP_E_MEMBERNOTFOUND;
    return owner_->Invoke(method_, riid, locale, DISPATCH_METHOD, params, result, exception, argError);
  }

 private:
  Microsoft::WRL::ComPtr<ExternalDispatch> owner_;
  DISPID method_;
};

}  // namespace

ExternalDispatch* ExternalDispatch::Make(std::vector<std::u16string> methodNames, Call call) {
  return new ExternalDispatch(std::move(methodNames), std::move(call));
}

ExternalDispatch::ExternalDispatch(std::vector<std::u16string> methodNames, Call call)
    : methodNames_(std::move(methodNames)), call_(std::move(call)) {}

HRESULT ExternalDispatch::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  if (names == nullptr || ids == nullptr || count == 0) return E_INVALIDARG;
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  if (names[0] == nullptr) return DISP_E_UNKNOWNNAME;
  // Bounded before it is measured in full: a name no longer than the longest method name.
  const size_t units = wcsnlen(names[0], kMaxScriptNameUnits + 1);
  const std::u16string_view name(reinterpret_cast<const char16_t*>(names[0]), units);
  for (size_t index = 0; index < methodNames_.size(); ++index) {
    if (methodNames_[index] == name) {
      ids[0] = static_cast<DISPID>(index + 1);
      // Named arguments are not taken.
      return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
    }
  }
  return DISP_E_UNKNOWNNAME;
}

HRESULT ExternalDispatch::Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                 EXCEPINFO*, UINT* argError) {
  if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  if (result != nullptr) VariantInit(result);
  if (argError != nullptr) *argError = 0;
  if (id < 1 || static_cast<size_t>(id) > methodNames_.size()) return DISP_E_MEMBERNOTFOUND;
  if ((flags & DISPATCH_METHOD) == 0) {
    // The page's methods cannot be replaced.
    if (flags != DISPATCH_PROPERTYGET || result == nullptr) return DISP_E_MEMBERNOTFOUND;
    V_VT(result) = VT_DISPATCH;
    V_DISPATCH(result) = new MethodObject(*this, id);
    return S_OK;
  }
  if (!call_) return DISP_E_MEMBERNOTFOUND;
  const std::u16string& method = methodNames_[static_cast<size_t>(id) - 1];
  std::optional<std::vector<ScriptValue>> callOrder = ReadScriptCallArguments(method, params);
  if (!callOrder) return DISP_E_BADPARAMCOUNT;
  // The call may end the control and its host; this object lives on for the page's reference.
  const Call call = call_;
  switch (call(method, std::move(*callOrder))) {
    case ScriptCallOutcome::kInvoked:
      return S_OK;
    case ScriptCallOutcome::kRejected:
      return DISP_E_BADPARAMCOUNT;
    case ScriptCallOutcome::kNoExternal:
    case ScriptCallOutcome::kUnknownName:
      break;
  }
  return DISP_E_MEMBERNOTFOUND;
}

}  // namespace mc
