/*
 * Runs script text in the system's JScript engine, with the given object as its global `external`,
 * and returns results as strings. The constructor builds engine, site and named item in turn and
 * clears the parser pointer if a step fails; Started() and Evaluate() go by that pointer. Run()
 * wraps its statement in a function and goes through Evaluate().
 */
#include "JScriptRunner.h"

#include <activscp.h>
#include <ole2.h>
#include <wrl/client.h>

#include <cwchar>

#include "backends/win32/browser/ComObject.h"

namespace mc::test {

using Microsoft::WRL::ComPtr;

// The engine's way back to its host. Script gets its object through GetItemInfo(); the
// notifications are accepted and ignored, since Evaluate() learns of errors from the parse call's
// result.
class JScriptRunner::Site final : public ComObject<IActiveScriptSite> {
 public:
  explicit Site(IDispatch* external) : external_(external) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    const bool known = IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IActiveScriptSite);
    return Hand(known ? static_cast<IActiveScriptSite*>(this) : nullptr, out);
  }
  HRESULT STDMETHODCALLTYPE GetLCID(LCID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetItemInfo(LPCOLESTR name, DWORD mask, IUnknown** item, ITypeInfo** type) override {
    if (item != nullptr) *item = nullptr;
    if (type != nullptr) *type = nullptr;
    if (name == nullptr || wcscmp(name, L"external") != 0) return TYPE_E_ELEMENTNOTFOUND;
    if ((mask & SCRIPTINFO_IUNKNOWN) != 0 && item != nullptr) {
      *item = external_.Get();
      // The engine releases what it is given, so the pointer goes out with a reference of its own.
      external_->AddRef();
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDocVersionString(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OnScriptTerminate(const VARIANT*, const EXCEPINFO*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnStateChange(SCRIPTSTATE) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnScriptError(IActiveScriptError*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnEnterScript() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnLeaveScript() override { return S_OK; }

 private:
  ComPtr<IDispatch> external_;
};

struct JScriptRunner::Engine {
  bool oleStarted = false;
  ComPtr<Site> site;
  ComPtr<IActiveScript> script;
  ComPtr<IActiveScriptParse> parse;
};

JScriptRunner::JScriptRunner(IDispatch* external) : engine_(std::make_unique<Engine>()) {
  // S_FALSE, for a thread already initialized, counts as success too and needs its own
  // OleUninitialize().
  engine_->oleStarted = SUCCEEDED(OleInitialize(nullptr));
  CLSID jscript{};
  if (external == nullptr || FAILED(CLSIDFromProgID(L"JScript", &jscript)) ||
      FAILED(CoCreateInstance(jscript, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&engine_->script))) ||
      FAILED(engine_->script.As(&engine_->parse)) || FAILED(engine_->parse->InitNew())) {
    engine_->parse.Reset();
    return;
  }
  engine_->site.Attach(new Site(external));
  // The order matters: the engine needs its site before it can take a named item, and asks that
  // site for the object behind the name.
  if (FAILED(engine_->script->SetScriptSite(engine_->site.Get())) ||
      FAILED(engine_->script->AddNamedItem(L"external", SCRIPTITEM_ISVISIBLE)) ||
      FAILED(engine_->script->SetScriptState(SCRIPTSTATE_STARTED))) {
    engine_->parse.Reset();
  }
}

JScriptRunner::~JScriptRunner() {
  // Close() makes the engine let go of the site. The COM pointers must all be released before
  // OleUninitialize(), so they are reset here and not left to Engine's destructor.
  if (engine_->script) engine_->script->Close();
  engine_->parse.Reset();
  engine_->script.Reset();
  engine_->site.Reset();
  if (engine_->oleStarted) OleUninitialize();
}

bool JScriptRunner::Started() const { return engine_->parse != nullptr; }

std::u16string JScriptRunner::Evaluate(const std::u16string& expression) {
  if (!Started()) return u"no engine";
  const std::wstring code(expression.begin(), expression.end());
  VARIANT result;
  VariantInit(&result);
  EXCEPINFO exception{};
  // The text is read up to its first null character, so script that needs one must spell it as an
  // escape.
  if (FAILED(engine_->parse->ParseScriptText(code.c_str(), nullptr, nullptr, nullptr, 0, 0, SCRIPTTEXT_ISEXPRESSION,
                                             &result, &exception))) {
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    return u"error";
  }
  std::u16string text = u"undefined";
  if (SUCCEEDED(VariantChangeType(&result, &result, 0, VT_BSTR))) {
    // The length comes from the BSTR, so nulls inside the result survive.
    text.assign(reinterpret_cast<const char16_t*>(V_BSTR(&result)), SysStringLen(V_BSTR(&result)));
  }
  VariantClear(&result);
  return text;
}

std::u16string JScriptRunner::Run(const std::u16string& statement) {
  // The function keeps a statement's `var` names from reaching the next Run(). `throw 1` is caught
  // and gives 'error'; a syntax error fails the whole parse, and Evaluate() returns the same word.
  return Evaluate(u"(function () { try { " + statement + u"; return 'ok'; } catch (e) { return 'error'; } })()");
}

}  // namespace mc::test
