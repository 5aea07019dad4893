// Win32 backend, browser: one browser control's WebBrowser control (navigation, refresh, silent
// mode, size, document, error pages) and its events.
#include "backends/win32/browser/WebBrowserHost.h"

#include <oleauto.h>

#include <vector>

#include "backends/win32/browser/NextTurn.h"
#include "backends/win32/browser/ProcessAudio.h"
#include "backends/win32/browser/Win32BrowserPeer.h"
#include "platform/Codepage.h"
#include "toolkit/BrowserControl.h"

namespace mc {
namespace {

using Microsoft::WRL::ComPtr;

constexpr char16_t kBlankPage[] = u"about:blank";

// The hosts of this thread, for the keys its message loop hands over.
thread_local std::vector<WebBrowserHost*> liveHosts;

// A BSTR owned for the length of one call.
class Bstr {
 public:
  explicit Bstr(std::u16string_view text)
      : text_(SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), static_cast<UINT>(text.size()))) {}
  ~Bstr() { SysFreeString(text_); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  BSTR get() const { return text_; }

 private:
  BSTR text_;
};

// Runs `source` in the page's window; nothing happens where the page has no HTML document.
void RunInPage(IHTMLDocument2* document, std::u16string_view source) {
  if (document == nullptr) return;
  ComPtr<IHTMLWindow2> window;
  if (FAILED(document->get_parentWindow(&window)) || !window) return;
  const Bstr code(source);
  const Bstr language(u"JScript");
  VARIANT result;
  VariantInit(&result);
  window->execScript(code.get(), language.get(), &result);
  VariantClear(&result);
}

// Replaces the document's content with `html`, as page script's document.open and write do: the
// document, its address and its window stay.
void WriteInto(IHTMLDocument2* document, const std::string& htmlUtf8) {
  const std::u16string html = Utf8ToUtf16(htmlUtf8);
  SAFEARRAY* lines = SafeArrayCreateVector(VT_VARIANT, 0, 1);
  if (lines == nullptr) return;
  VARIANT* line = nullptr;
  if (SUCCEEDED(SafeArrayAccessData(lines, reinterpret_cast<void**>(&line)))) {
    V_VT(line) = VT_BSTR;
    V_BSTR(line) = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(html.data()), static_cast<UINT>(html.size()));
    SafeArrayUnaccessData(lines);
    ComPtr<IDispatch> window;
    const Bstr type(u"text/html");
    VARIANT none;
    VariantInit(&none);
    if (SUCCEEDED(document->open(type.get(), none, none, none, &window))) {
      document->write(lines);
      document->close();
    }
  }
  SafeArrayDestroy(lines);  // frees the line's text too
}

}  // namespace

std::unique_ptr<BrowserPeer> CreateWin32BrowserPeer(BrowserControl& control, HWND parent) {
  return WebBrowserHost::Make(control, parent);
}

bool TranslateWin32BrowserKey(MSG& message) {
  if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST) return false;
  WebBrowserHost* host = WebBrowserHost::Holding(message.hwnd);
  return host != nullptr && host->TranslateKey(message);
}

WebBrowserHost* WebBrowserHost::Holding(HWND window) {
  for (WebBrowserHost* host : liveHosts) {
    if (window == host->container_ || IsChild(host->container_, window)) return host;
  }
  return nullptr;
}

bool WebBrowserHost::TranslateKey(MSG& message) {
  ComPtr<IOleInPlaceActiveObject> active;
  return SUCCEEDED(ole_.As(&active)) && active->TranslateAccelerator(&message) == S_OK;
}

std::unique_ptr<WebBrowserHost> WebBrowserHost::Make(BrowserControl& control, HWND container) {
  if (container == nullptr || !IsWindow(container)) return nullptr;
  // The engine reads its mode once, when the process makes its first control.
  StartWin32BrowserEngine();
  std::unique_ptr<WebBrowserHost> host(new WebBrowserHost(control, container));
  // Balanced in the destructor; a thread already in the multithreaded apartment cannot host it.
  host->oleStarted_ = SUCCEEDED(OleInitialize(nullptr));
  if (!host->oleStarted_ || !host->Start()) return nullptr;
  liveHosts.push_back(host.get());
  return host;
}

WebBrowserHost::WebBrowserHost(BrowserControl& control, HWND container) : control_(control), container_(container) {}

bool WebBrowserHost::Start() {
  if (FAILED(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&ole_)))) return false;
  site_.Attach(OleContainerSite::Make(*this));
  // The host before the first document: the engine makes a blank one as it is put in place.
  host_ = control_.HostForNextDocument();
  if (FAILED(ole_->SetClientSite(site_.Get()))) return false;
  OleSetContainedObject(ole_.Get(), TRUE);
  RECT rect{};
  GetClientRect(container_, &rect);
  if (FAILED(ole_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_.Get(), 0, container_, &rect))) return false;
  if (FAILED(ole_.As(&browser_))) return false;
  ComPtr<IConnectionPointContainer> points;
  if (FAILED(ole_.As(&points)) || FAILED(points->FindConnectionPoint(DIID_DWebBrowserEvents2, &events_))) return false;
  sink_.Attach(WebBrowserEventsSink::Make(*this));
  if (FAILED(events_->Advise(sink_.Get(), &eventsCookie_))) {
    eventsCookie_ = 0;
    return false;
  }
  return true;
}

// The control may go from inside one of the engine's own calls (an event, a call of page
// script), which the engine has yet to return from: from now on nothing reaches the control, and
// the engine is closed and let go once the thread's message loop turns again.
WebBrowserHost::~WebBrowserHost() {
  std::erase(liveHosts, this);
  alive_.reset();
  if (muted_) MuteProcessAudio(false);
  if (sink_) sink_->Detach();
  if (site_) site_->Detach();
  RunOnNextTurn([ole = std::move(ole_), browser = std::move(browser_), events = std::move(events_),
                 cookie = eventsCookie_, sink = std::move(sink_), site = std::move(site_),
                 external = std::move(external_), oleStarted = oleStarted_]() mutable {
    if (cookie != 0) events->Unadvise(cookie);
    if (browser) browser->Stop();
    if (ole) {
      ole->Close(OLECLOSE_NOSAVE);
      ole->SetClientSite(nullptr);
    }
    // Every reference goes before the apartment's last use ends.
    external.Reset();
    events.Reset();
    browser.Reset();
    ole.Reset();
    sink.Reset();
    site.Reset();
    if (oleStarted) OleUninitialize();
  });
}

void WebBrowserHost::Navigate(const std::u16string& url) {
  pendingErrorPage_.reset();
  const Bstr address(url);
  VARIANT none;
  VariantInit(&none);
  browser_->Navigate(address.get(), &none, &none, &none, &none);
}

void WebBrowserHost::Refresh() {
  pendingErrorPage_.reset();
  browser_->Refresh();
}

// Silent: the engine shows no dialog of its own, script errors and security prompts included.
void WebBrowserHost::SetSilent(bool silent) { browser_->put_Silent(silent ? VARIANT_TRUE : VARIANT_FALSE); }

void WebBrowserHost::Resize(int width, int height) {
  ComPtr<IOleInPlaceObject> inPlace;
  if (FAILED(ole_.As(&inPlace))) return;
  const RECT rect{0, 0, width, height};
  inPlace->SetObjectRects(&rect, &rect);
}

// The control has no sound switch of its own, and its pages play through the process's audio
// session (media elements, plug-ins): the session is silenced while any control asks for it.
void WebBrowserHost::SetMuted(bool muted) {
  if (muted == muted_) return;
  muted_ = muted;
  MuteProcessAudio(muted);
}

// The current HTML document is written over, so its address stays; a control that has none yet
// gets a blank one first, and the page is written when it has arrived. No event of the control
// is fired for either.
void WebBrowserHost::ShowErrorPage(const std::string& htmlUtf8, const std::u16string& /*url*/) {
  pendingErrorPage_.reset();
  if (const ComPtr<IHTMLDocument2> document = HtmlDocument()) {
    WriteInto(document.Get(), htmlUtf8);
    return;
  }
  pendingErrorPage_ = htmlUtf8;
  const Bstr blank(kBlankPage);
  VARIANT none;
  VariantInit(&none);
  browser_->Navigate(blank.get(), &none, &none, &none, &none);
}

// The engine tells its host nothing of a page's full screen (the peer never reports one), and
// has no call that ends it: the page's own exit is run, which does nothing where no element is
// in full screen or the engine has no full-screen interface for pages.
void WebBrowserHost::LeavePageFullScreen() {
  RunInPage(HtmlDocument().Get(),
            u"if (document.msFullscreenElement && document.msExitFullscreen) "
            u"document.msExitFullscreen();");
}

ComPtr<IHTMLDocument2> WebBrowserHost::HtmlDocument() const {
  ComPtr<IDispatch> document;
  ComPtr<IHTMLDocument2> html;
  if (SUCCEEDED(browser_->get_Document(&document)) && document) document.As(&html);
  return html;
}

bool WebBrowserHost::IsTopFrame(IDispatch* frame) const {
  if (frame == nullptr) return false;
  ComPtr<IUnknown> frameIdentity;
  ComPtr<IUnknown> browserIdentity;
  return SUCCEEDED(frame->QueryInterface(IID_PPV_ARGS(&frameIdentity))) && SUCCEEDED(browser_.As(&browserIdentity)) &&
         frameIdentity.Get() == browserIdentity.Get();  // mingw's ComPtr has no ==: it would compare as bools
}

// A document of another host gets an external object of its own; the old one keeps answering
// the page that holds it, through the control's current handler.
void WebBrowserHost::UseHost(DocumentHost host) {
  if (host == host_) return;
  host_ = std::move(host);
  external_.Reset();
}

IDispatch* WebBrowserHost::ExternalForPage() {
  if (!host_.hasExternal) return nullptr;
  if (!external_) {
    BrowserControl& control = control_;
    external_.Attach(ExternalDispatch::Make(
        host_.externalNames,
        [&control, alive = std::weak_ptr<bool>(alive_)](std::u16string_view method, std::vector<ScriptValue> args) {
          if (alive.expired()) return ScriptCallOutcome::kNoExternal;  // the page outlived its control
          return control.DispatchScriptCall(Key(), method, std::move(args));
        }));
  }
  external_->AddRef();
  return external_.Get();
}

bool WebBrowserHost::ContextMenu() { return control_.DispatchContextMenu(Key()); }

// Every navigation of the page and its frames; the top one's document takes the host.
bool WebBrowserHost::BeforeNavigate(IDispatch* frame, const std::u16string& url) {
  const bool top = IsTopFrame(frame);
  if (top && pendingErrorPage_ && url == kBlankPage) return false;
  const std::weak_ptr<bool> alive = alive_;
  const bool cancel = control_.DispatchBeforeNavigate(Key(), url);
  if (alive.expired()) return true;  // the control has gone with its view
  if (!cancel && top) UseHost(control_.HostForNextDocument());
  return cancel;
}

void WebBrowserHost::NavigateComplete(IDispatch* frame, const std::u16string& url) {
  if (!IsTopFrame(frame) || pendingErrorPage_) return;
  // The engine's HTML documents answer IHTMLDocument2; what it shows through another viewer
  // (a PDF, a picture's own viewer) is no HTML page to the client.
  const std::string mimeType = HtmlDocument() ? "text/html" : "";
  document_ = std::make_shared<const BrowserDocument>(BrowserDocument{url, mimeType});
  control_.DispatchNavigateComplete(Key(), url);
}

void WebBrowserHost::DocumentComplete(IDispatch* frame, const std::u16string& url) {
  if (!IsTopFrame(frame)) return;
  if (pendingErrorPage_) {
    const std::string html = std::move(*pendingErrorPage_);
    pendingErrorPage_.reset();
    if (const ComPtr<IHTMLDocument2> document = HtmlDocument()) WriteInto(document.Get(), html);
    return;
  }
  control_.DispatchDocumentComplete(Key(), url);
}

// Only a page that could not be had is a failure: a server's error status comes with the
// server's own page, which is shown as any page; a navigation that was stopped is none.
bool WebBrowserHost::NavigateError(IDispatch* frame, const std::u16string& url, long status) {
  if (!IsTopFrame(frame) || status >= 0 || status == E_ABORT) return false;
  // The blank page an error page was to be written into: no page is the control's to report
  // (reporting it would ask for the error page again, and again).
  if (pendingErrorPage_ && url == kBlankPage) {
    pendingErrorPage_.reset();
    return true;
  }
  control_.DispatchLoadFailed(Key(), url);
  return true;  // the control's page, or nothing, in place of the engine's own
}

// The page's script closed its window (or the engine is quitting): the control keeps its view,
// and hears that the page has ended.
bool WebBrowserHost::PageClosing() {
  const std::u16string url = document_ ? document_->url : std::u16string();
  control_.DispatchPageEnded(Key(), url);
  return true;
}

}  // namespace mc
