// Sim backend, browser controls: the web view of each control (records navigations, refreshes,
// silent mode and size; fires page events and script calls for tests) and the engine start.
#include "backends/sim/SimBrowserPeer.h"

#include <algorithm>

#include "backends/sim/SimPlatform.h"
#include "toolkit/BrowserControl.h"

namespace mc {

// The new peer is not yet known to the platform: CreateBrowserPeerImpl enters it in browserPeers_,
// and the destructor takes it out again.
SimBrowserPeer::SimBrowserPeer(SimPlatform& platform, BrowserControl& control)
    : platform_(platform), control_(control) {
  const Rect& rect = control.GetWindowRect();
  width_ = rect.Width();
  height_ = rect.Height();
}

SimBrowserPeer::~SimBrowserPeer() { platform_.ForgetBrowserPeer(this); }

void SimBrowserPeer::Resize(int width, int height) {
  width_ = width;
  height_ = height;
}

// The weak pointer expires when this object is destroyed, which the control's handler may cause.
// It is therefore tested before any member is touched. The host is asked for only once the
// navigation is allowed, and waits in pendingHost_ for FireNavigateComplete.
bool SimBrowserPeer::FireBeforeNavigate(const std::u16string& url) {
  const std::weak_ptr<bool> alive = alive_;
  const bool cancel = control_.DispatchBeforeNavigate(Key(), url);
  if (alive.expired() || cancel) return false;
  pendingHost_ = control_.HostForNextDocument();
  hasPendingHost_ = true;
  return true;
}

void SimBrowserPeer::FireNavigateComplete(const std::u16string& url, const std::string& mimeType) {
  errorPage_.clear();
  errorPageFor_.clear();
  // Uses the host fixed at the navigation's start; a completion fired on its own has none pending
  // and asks the control now. Clearing the flag keeps one answer from serving two documents.
  currentHost_ = hasPendingHost_ ? pendingHost_ : control_.HostForNextDocument();
  hasPendingHost_ = false;
  // Set before the dispatch, so a handler that calls Document() already gets the new page. A fresh
  // object is made each time, so earlier holders keep the old one.
  document_ = std::make_shared<const BrowserDocument>(BrowserDocument{url, mimeType});
  control_.DispatchNavigateComplete(Key(), url);
}

void SimBrowserPeer::FireDocumentComplete(const std::u16string& url) { control_.DispatchDocumentComplete(Key(), url); }

bool SimBrowserPeer::FireNavigation(const std::u16string& url, const std::string& mimeType) {
  const std::weak_ptr<bool> alive = alive_;
  if (!FireBeforeNavigate(url)) return false;
  FireNavigateComplete(url, mimeType);
  // The completion handler may have destroyed this peer, and then even calling
  // FireDocumentComplete would use a dead object.
  if (alive.expired()) return false;
  FireDocumentComplete(url);
  return !alive.expired();
}

bool SimBrowserPeer::FireContextMenu() { return control_.DispatchContextMenu(Key()); }

void SimBrowserPeer::ShowErrorPage(const std::string& htmlUtf8, const std::u16string& url) {
  errorPage_ = htmlUtf8;
  errorPageFor_ = url;
}

// As in the engine, the page hears that it left full screen, and the window with it.
void SimBrowserPeer::LeavePageFullScreen() {
  ++pageFullScreenExits_;
  control_.DispatchPageFullScreen(Key(), false);
}

bool SimBrowserPeer::FirePageFullScreen(bool entering) {
  // Only a refused entry counts as an exit here; leaving by the page's own wish does not.
  const bool shown = control_.DispatchPageFullScreen(Key(), entering);
  // A refused page is sent back to its place at once.
  if (entering && !shown) ++pageFullScreenExits_;
  return shown;
}

void SimBrowserPeer::FireLoadFailed(const std::u16string& url) { control_.DispatchLoadFailed(Key(), url); }

// The address is empty when no document has arrived yet.
void SimBrowserPeer::FirePageEnded() { control_.DispatchPageEnded(Key(), document_ ? document_->url : u""); }

ScriptCallOutcome SimBrowserPeer::FireScriptCall(const std::u16string& method, std::vector<ScriptValue> callOrder) {
  // These two checks stand for the page's side and use the host of the current document, so a
  // pending navigation does not change which names the page can call.
  if (!currentHost_.hasExternal) return ScriptCallOutcome::kNoExternal;
  const auto& names = currentHost_.externalNames;
  if (std::find(names.begin(), names.end(), method) == names.end()) return ScriptCallOutcome::kUnknownName;
  return control_.DispatchScriptCall(Key(), method, std::move(callOrder));
}

ScriptCallOutcome SimBrowserPeer::PostScriptMessage(const std::u16string& method, std::vector<ScriptValue> callOrder) {
  // Skips both name checks, so the outcome is entirely what DispatchScriptCall answers.
  return control_.DispatchScriptCall(Key(), method, std::move(callOrder));
}

void SimPlatform::StartBrowserEngineImpl() { ++browserEngineStarts_; }

std::unique_ptr<BrowserPeer> SimPlatform::CreateBrowserPeerImpl(BrowserControl& control) {
  if (browserCreationFails_) return nullptr;
  auto peer = std::make_unique<SimBrowserPeer>(*this, control);
  // The list holds a plain pointer while the caller owns the peer; the entry stays valid because
  // the destructor removes it.
  browserPeers_.push_back(peer.get());
  return peer;
}

SimBrowserPeer* SimPlatform::BrowserPeerOf(const BrowserControl& control) const {
  for (SimBrowserPeer* peer : browserPeers_) {
    if (&peer->Control() == &control) return peer;
  }
  return nullptr;
}

void SimPlatform::ForgetBrowserPeer(SimBrowserPeer* peer) { std::erase(browserPeers_, peer); }

}  // namespace mc
