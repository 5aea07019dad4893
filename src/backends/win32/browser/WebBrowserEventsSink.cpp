// Win32 backend, browser: the WebBrowser control's navigation events.
#include "backends/win32/browser/WebBrowserEventsSink.h"

#include <exdisp.h>
#include <exdispid.h>

#include <string>

#include "backends/win32/browser/BrowserSiteEvents.h"

namespace mc {
namespace {

// An event's argument at `position` (0 = the first in the event's declaration), read through a
// reference to a VARIANT; null when the event came with fewer.
const VARIANT* Argument(const DISPPARAMS* params, UINT position, UINT expected) {
  if (params == nullptr || params->rgvarg == nullptr || params->cArgs != expected || position >= expected) {
    return nullptr;
  }
  const VARIANT* value = &params->rgvarg[expected - 1 - position];
  if (V_VT(value) == (VT_BYREF | VT_VARIANT)) value = V_VARIANTREF(value);
  return value;
}

IDispatch* FrameOf(const DISPPARAMS* params, UINT expected) {
  const VARIANT* value = Argument(params, 0, expected);
  return value != nullptr && V_VT(value) == VT_DISPATCH ? V_DISPATCH(value) : nullptr;
}

std::u16string UrlOf(const DISPPARAMS* params, UINT expected) {
  const VARIANT* value = Argument(params, 1, expected);
  if (value == nullptr || V_VT(value) != VT_BSTR || V_BSTR(value) == nullptr) return {};
  return std::u16string(reinterpret_cast<const char16_t*>(V_BSTR(value)), SysStringLen(V_BSTR(value)));
}

long StatusOf(const DISPPARAMS* params, UINT expected) {
  const VARIANT* value = Argument(params, 3, expected);
  return value != nullptr && V_VT(value) == VT_I4 ? V_I4(value) : E_FAIL;
}

// The engine's VARIANT_BOOL at `position` that cancels what the event reports.
void SetCancel(const DISPPARAMS* params, UINT position, UINT expected, bool cancel) {
  if (params == nullptr || params->rgvarg == nullptr || params->cArgs != expected || position >= expected) return;
  VARIANT& flag = params->rgvarg[expected - 1 - position];
  if (V_VT(&flag) == (VT_BYREF | VT_BOOL) && V_BOOLREF(&flag) != nullptr) {
    *V_BOOLREF(&flag) = cancel ? VARIANT_TRUE : VARIANT_FALSE;
  }
}

}  // namespace

WebBrowserEventsSink* WebBrowserEventsSink::Make(BrowserSiteEvents& owner) { return new WebBrowserEventsSink(owner); }

bool WebBrowserEventsSink::AlsoAnswers(REFIID riid) const { return IsEqualIID(riid, DIID_DWebBrowserEvents2); }

HRESULT WebBrowserEventsSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

HRESULT WebBrowserEventsSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                                     UINT*) {
  if (result != nullptr) VariantInit(result);
  // The owner may detach this sink from inside any of its events.
  BrowserSiteEvents* owner = owner_;
  if (owner == nullptr) return S_OK;
  switch (id) {
    case DISPID_BEFORENAVIGATE2:  // (frame, url, flags, target frame name, post data, headers, cancel)
      SetCancel(params, 6, 7, owner->BeforeNavigate(FrameOf(params, 7), UrlOf(params, 7)));
      break;
    case DISPID_NAVIGATECOMPLETE2:  // (frame, url)
      owner->NavigateComplete(FrameOf(params, 2), UrlOf(params, 2));
      break;
    case DISPID_DOCUMENTCOMPLETE:  // (frame, url)
      owner->DocumentComplete(FrameOf(params, 2), UrlOf(params, 2));
      break;
    case DISPID_NAVIGATEERROR:  // (frame, url, target frame name, status code, cancel)
      SetCancel(params, 4, 5, owner->NavigateError(FrameOf(params, 5), UrlOf(params, 5), StatusOf(params, 5)));
      break;
    case DISPID_WINDOWCLOSING:  // (is child window, cancel)
      SetCancel(params, 1, 2, owner->PageClosing());
      break;
    // A page's new window (window.open, a link to another target) would open in the system's
    // browser, outside the program: it is refused, as the other backends refuse it.
    case DISPID_NEWWINDOW2:  // (new window, cancel)
      SetCancel(params, 1, 2, true);
      break;
    case DISPID_NEWWINDOW3:  // (new window, cancel, flags, opener's address, address)
      SetCancel(params, 1, 5, true);
      break;
    case DISPID_ONQUIT:
      owner->PageClosing();
      break;
    default:
      break;
  }
  return S_OK;
}

}  // namespace mc
