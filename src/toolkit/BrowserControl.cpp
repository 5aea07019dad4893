/*
 * Passes browsing operations from a child window down to a peer made by the platform, and passes
 * what the peer reports back up to the parent window, the connected sinks and the document host.
 * The peer exists only from a successful CreateControl until OnDestroy or the destructor; without
 * it, operations on the page do nothing. Sinks and the host are held by counted references, which
 * are given back before the peer is dropped. Handlers run in the middle of a dispatch and may
 * destroy the control, so members are touched afterwards only where alive_ is seen to live on.
 */
#include "toolkit/BrowserControl.h"

#include "platform/Platform.h"

namespace mc {

BrowserControl::BrowserControl(Platform& platform) : Window(platform) {}

// Covers a control that goes without OnDestroy having run. After OnDestroy both steps find nothing
// left to do, so no reference is dropped twice.
BrowserControl::~BrowserControl() {
  ReleaseConnections();
  browserPeer_.reset();
}

bool BrowserControl::CreateControl(const Rect& rect, Window* parent, int controlId, bool visible) {
  WindowParams params;
  params.kind = WindowKind::kChild;
  params.rect = rect;
  params.controlId = controlId;
  params.visible = visible;
  if (!Create(params, parent)) return false;
  browserPeer_ = GetPlatform().CreateBrowserPeer(*this);
  if (!browserPeer_) {
    DestroyWindow();
    return false;
  }
  return true;
}

void BrowserControl::Navigate(const std::u16string& url) {
  if (browserPeer_) browserPeer_->Navigate(url);
}

void BrowserControl::Refresh() {
  if (!browserPeer_) return;
  // The address stays set here, so each further Refresh tries it again until
  // DispatchNavigateComplete clears it.
  if (!errorPageFor_.empty()) {
    // The error page stands in for a page that is not there: reloading it would show it again.
    browserPeer_->Navigate(errorPageFor_);
    return;
  }
  browserPeer_->Refresh();
}

void BrowserControl::SetMuted(bool muted) {
  muted_ = muted;
  if (browserPeer_) browserPeer_->SetMuted(muted);
}

void BrowserControl::LeavePageFullScreen() {
  // DispatchPageFullScreen clears the flag before it tells the window that the page has left, so a
  // window calling back here at that moment sends the page no second request.
  if (browserPeer_ && pageFullScreen_) browserPeer_->LeavePageFullScreen();
}

void BrowserControl::ShowErrorPage(const std::string& htmlUtf8, const std::u16string& url) {
  if (!browserPeer_) return;
  errorPageFor_ = url;
  browserPeer_->ShowErrorPage(htmlUtf8, url);
}

void BrowserControl::SetSilent(bool silent) {
  silent_ = silent;
  if (browserPeer_) browserPeer_->SetSilent(silent);
}

std::shared_ptr<const BrowserDocument> BrowserControl::GetDocument() const {
  return browserPeer_ ? browserPeer_->Document() : nullptr;
}

uint32_t BrowserControl::Advise(BrowserEventSink* sink) {
  if (!browserPeer_ || sink == nullptr) return 0;
  sink->AddRef();
  // Cookies count up from 1, which keeps 0 free for failure, and a dropped cookie is not handed
  // out again short of the counter wrapping. A sink connected twice holds two cookies and two
  // references, and gets each event twice.
  const uint32_t cookie = nextCookie_++;
  sinks_[cookie] = sink;
  return cookie;
}

bool BrowserControl::Unadvise(uint32_t cookie) {
  const auto it = sinks_.find(cookie);
  if (it == sinks_.end()) return false;
  BrowserEventSink* sink = it->second;
  // The entry goes before the reference does: Release may run the sink's own clean-up, and a
  // second Unadvise from there must find nothing.
  sinks_.erase(it);
  sink->Release();
  return true;
}

void BrowserControl::SetHostHandler(DocHostHandler* handler) {
  if (handler == hostHandler_) return;
  if (handler != nullptr && !browserPeer_) return;  // no web view, no documents to host
  // The new handler is stored before the old one is released, so code run by that Release already
  // sees the new one. Null passes the check above even without a peer, which ReleaseConnections
  // relies on.
  if (handler != nullptr) handler->AddRef();
  DocHostHandler* old = hostHandler_;
  hostHandler_ = handler;
  if (old != nullptr) old->Release();
}

DocumentHost BrowserControl::HostForNextDocument() const {
  DocumentHost host;
  if (hostHandler_ == nullptr) return host;
  host.hosted = true;
  unsigned flags = 0;
  if (hostHandler_->GetHostInfo(&flags) == Status::kOk) host.hostFlags = flags;
  Dispatch* external = nullptr;
  if (hostHandler_->GetExternal(&external) == Status::kOk && external != nullptr) {
    host.hasExternal = true;
    for (std::u16string& name : external->MethodNames()) {
      // The same length limit as in DispatchScriptCall, so no name offered to the page is later
      // rejected for its size.
      if (!name.empty() && name.size() <= kMaxScriptNameUnits) host.externalNames.push_back(std::move(name));
    }
  }
  return host;
}

BrowserEvent BrowserControl::MakeEvent(const std::u16string& url) { return BrowserEvent{GetDlgCtrlID(), this, url}; }

BrowserEventTable* BrowserControl::EventTable() const { return dynamic_cast<BrowserEventTable*>(GetParent()); }

// Hands an event to the host window's table, then to each connected sink. Any handler may
// destroy this control or change the connections, so both are checked after every call.
template <typename Fire>
void BrowserControl::FireEvent(Fire fire) {
  const std::weak_ptr<bool> alive = alive_;
  if (BrowserEventTable* table = EventTable()) {
    fire(*table);
    if (alive.expired()) return;
  }
  // Cookies are copied because a handler may change sinks_ during the walk. With sinks 1, 2 and 3,
  // if the handler of 1 drops 2 and connects 4, then 2 is skipped, 3 is called and 4 waits for the
  // next event.
  std::vector<uint32_t> cookies;
  for (const auto& [cookie, sink] : sinks_) cookies.push_back(cookie);
  for (uint32_t cookie : cookies) {
    const auto it = sinks_.find(cookie);
    if (it == sinks_.end()) continue;
    fire(*it->second);
    if (alive.expired()) return;
  }
}

bool BrowserControl::DispatchBeforeNavigate(BackendKey, const std::u16string& url) {
  const BrowserEvent event = MakeEvent(url);
  bool cancel = false;
  // All handlers share one flag, so a later one can overturn an earlier one's choice and the last
  // value set counts.
  FireEvent([&](auto& target) { target.OnBeforeNavigate2(event, cancel); });
  return cancel;
}

void BrowserControl::DispatchNavigateComplete(BackendKey, const std::u16string& url) {
  errorPageFor_.clear();  // a page of the site's own has come
  const BrowserEvent event = MakeEvent(url);
  FireEvent([&](auto& target) { target.OnNavigateComplete2(event); });
}

void BrowserControl::DispatchDocumentComplete(BackendKey, const std::u16string& url) {
  const BrowserEvent event = MakeEvent(url);
  FireEvent([&](auto& target) { target.OnDocumentComplete(event); });
}

bool BrowserControl::DispatchPageFullScreen(BackendKey, bool entering) {
  BrowserEventTable* table = EventTable();
  const std::shared_ptr<const BrowserDocument> document = GetDocument();
  const std::weak_ptr<bool> alive = alive_;
  // The page's state first: a window that leaves full screen asks the page to leave it too.
  pageFullScreen_ = entering;
  const bool shown = table != nullptr && table->OnPageFullScreen(MakeEvent(document ? document->url : u""), entering);
  // An entry the window refuses, or one with no event table to ask, ends with the flag false
  // again; leaving ends with false whatever the window answers.
  if (!alive.expired()) pageFullScreen_ = entering && shown;
  return shown;
}

// Whatever the page was doing in full screen ended with it.
void BrowserControl::DispatchPageEnded(BackendKey key, const std::u16string& url) {
  if (pageFullScreen_) DispatchPageFullScreen(key, false);
  OnPageEnded(url);
}

void BrowserControl::DispatchLoadFailed(BackendKey, const std::u16string& url) { OnLoadFailed(url); }

bool BrowserControl::DispatchContextMenu(BackendKey) {
  return hostHandler_ == nullptr || hostHandler_->ShowContextMenu() != Status::kOk;
}

ScriptCallOutcome BrowserControl::DispatchScriptCall(BackendKey, std::u16string_view method,
                                                     std::vector<ScriptValue> callOrder) {
  if (method.empty() || method.size() > kMaxScriptNameUnits || callOrder.size() > kMaxScriptArguments) {
    return ScriptCallOutcome::kRejected;
  }
  for (ScriptValue& value : callOrder) {
    // An overlong string loses only its value: the argument keeps its place, so those after it do
    // not shift. Too many arguments, by contrast, reject the whole call.
    if (value.kind == ScriptKind::kString && value.text.size() > kMaxScriptTextUnits) value = ScriptValue::Other();
  }
  Dispatch* external = nullptr;
  if (hostHandler_ == nullptr || hostHandler_->GetExternal(&external) != Status::kOk || external == nullptr) {
    return ScriptCallOutcome::kNoExternal;
  }
  const std::u16string names[] = {std::u16string(method)};
  int32_t ids[] = {0};
  if (external->GetIDsOfNames(names, ids) != Status::kOk) return ScriptCallOutcome::kUnknownName;
  // kInvoked means that the name was found and the call made; it says nothing about how the method
  // fared.
  external->Invoke(ids[0], ScriptArgs::FromCallOrder(std::move(callOrder)));
  return ScriptCallOutcome::kInvoked;
}

void BrowserControl::OnSize(int type, int cx, int cy) {
  Window::OnSize(type, cx, cy);
  if (browserPeer_) browserPeer_->Resize(cx, cy);
}

void BrowserControl::OnDestroy() {
  // The web view goes with the window, and with it every document and connection.
  ReleaseConnections();
  browserPeer_.reset();
  Window::OnDestroy();
}

void BrowserControl::ReleaseConnections() {
  std::map<uint32_t, BrowserEventSink*> sinks;
  // Emptied before the first Release, so a sink that calls Unadvise from there gets false and can
  // neither disturb this loop nor be released twice.
  sinks.swap(sinks_);
  for (const auto& [cookie, sink] : sinks) sink->Release();
  SetHostHandler(nullptr);
}

}  // namespace mc
