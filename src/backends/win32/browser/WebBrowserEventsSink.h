#pragma once

#include "backends/win32/browser/ComObject.h"

namespace mc {

class BrowserSiteEvents;

// The control's DWebBrowserEvents2 connection: the engine's navigation events, read from their
// DISPPARAMS and handed to the owner; new windows that pages ask for are refused here. Events the
// owner does not take are answered as handled.
class WebBrowserEventsSink final : public UntypedDispatch {
 public:
  // With one reference, which the caller owns.
  static WebBrowserEventsSink* Make(BrowserSiteEvents& owner);
  void Detach() { owner_ = nullptr; }

  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO*, UINT* argError) override;

 private:
  explicit WebBrowserEventsSink(BrowserSiteEvents& owner) : owner_(&owner) {}
  bool AlsoAnswers(REFIID riid) const override;

  BrowserSiteEvents* owner_;
};

}  // namespace mc
