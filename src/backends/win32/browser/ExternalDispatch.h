#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "backends/win32/browser/ComObject.h"
#include "platform/BrowserPeer.h"
#include "platform/ScriptValue.h"

namespace mc {

// What page script reaches as window.external: an IDispatch whose methods are exactly the names
// of the control's document host, matched case-sensitively as script spells them. A method call
// is checked (ReadScriptCallArguments) and handed to `call`; a call that breaks the limits never
// gets there and fails in the page with an error, as does a name the host does not have. The
// seam gives page script no result, so every answered call returns undefined. A method read as
// a property is an object that calls it, so that a page can test for it before it calls.
class ExternalDispatch final : public UntypedDispatch {
 public:
  using Call = std::function<ScriptCallOutcome(std::u16string_view method, std::vector<ScriptValue> callOrder)>;

  // With one reference, which the caller owns.
  static ExternalDispatch* Make(std::vector<std::u16string> methodNames, Call call);

  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO*, UINT* argError) override;

 private:
  ExternalDispatch(std::vector<std::u16string> methodNames, Call call);
  std::vector<std::u16string> methodNames_;  // a method's DISPID is its index plus one
  Call call_;
};

}  // namespace mc
