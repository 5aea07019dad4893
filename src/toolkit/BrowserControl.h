#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/BrowserEvents.h"
#include "platform/BrowserPeer.h"
#include "platform/Dispatch.h"
#include "platform/DocHostHandler.h"
#include "toolkit/Window.h"

namespace mc {

// A web browser as a child window: the base of the program's browser classes. Operations go to
// the backend's web view; its events go to the hosting window's event table (when the parent
// window derives from BrowserEventTable) and then to every connected sink. How documents are
// presented and what page script reaches as window.external is up to the document host
// installed with SetHostHandler.
class BrowserControl : public Window {
 public:
  explicit BrowserControl(Platform& platform);
  ~BrowserControl() override;

  // A web page takes every key itself: typing, Enter in forms, Escape.
  bool WantsAllKeys() const override { return true; }

  // Creates the control as a child of `parent` with its web view. False when either cannot be
  // made; the control then has no window.
  bool CreateControl(const Rect& rect, Window* parent, int controlId, bool visible);

  void Navigate(const std::u16string& url);
  // Loads the page again; where the control shows an error page in place of a page, that page
  // is loaded anew.
  void Refresh();
  // The page's sound: silenced or heard again.
  void SetMuted(bool muted);
  bool IsMuted() const { return muted_; }
  // Ends the full screen the page asked for (see BrowserEventTable::OnPageFullScreen).
  void LeavePageFullScreen();
  bool PageIsFullScreen() const { return pageFullScreen_; }
  // The address whose page the control shows an error page for in its place, or empty.
  const std::u16string& ErrorPageAddress() const { return errorPageFor_; }
  void SetSilent(bool silent);
  bool IsSilent() const { return silent_; }
  std::shared_ptr<const BrowserDocument> GetDocument() const;

  // Connects `sink` to the control's events, adding a reference; returns the connection's
  // cookie, or 0 when the control has no web view. Unadvise ends it and drops the reference.
  uint32_t Advise(BrowserEventSink* sink);
  bool Unadvise(uint32_t cookie);

  // Installs the host of the control's documents (null: none), holding a reference to it.
  void SetHostHandler(DocHostHandler* handler);
  DocHostHandler* HostHandler() const { return hostHandler_; }

  // Entry points for backends.
  // What the next document is to be like; asked before each navigation starts.
  DocumentHost HostForNextDocument() const;
  // Returns true when the navigation is to be cancelled.
  bool DispatchBeforeNavigate(BackendKey, const std::u16string& url);
  void DispatchNavigateComplete(BackendKey, const std::u16string& url);
  void DispatchDocumentComplete(BackendKey, const std::u16string& url);
  // Returns true when the browser should show its context menu.
  bool DispatchContextMenu(BackendKey);
  // A call of page script on window.external, its arguments in call order.
  ScriptCallOutcome DispatchScriptCall(BackendKey, std::u16string_view method, std::vector<ScriptValue> callOrder);
  // The page asks for full screen or has left it; true when the hosting window shows it so.
  bool DispatchPageFullScreen(BackendKey, bool entering);
  // The process that ran the page at `url` has ended (crashed, killed, out of memory).
  void DispatchPageEnded(BackendKey, const std::u16string& url);
  // The page at `url` could not be loaded (no connection, no such host, a refused certificate).
  void DispatchLoadFailed(BackendKey, const std::u16string& url);

 protected:
  // The page at `url` is gone with its process; the control shows nothing of it any more.
  // Controls that explain it to the player show an error page here.
  virtual void OnPageEnded(const std::u16string& /*url*/) {}
  // The page at `url` could not be loaded; the view shows the engine's own one-line error unless
  // the control shows an error page here.
  virtual void OnLoadFailed(const std::u16string& /*url*/) {}
  // Shows `htmlUtf8` in place of the page at `url`; Refresh then loads `url` anew.
  void ShowErrorPage(const std::string& htmlUtf8, const std::u16string& url);

  void OnSize(int type, int cx, int cy) override;
  void OnDestroy() override;

 private:
  BrowserEvent MakeEvent(const std::u16string& url);
  BrowserEventTable* EventTable() const;
  void ReleaseConnections();
  template <typename Fire>
  void FireEvent(Fire fire);

  std::unique_ptr<BrowserPeer> browserPeer_;
  std::map<uint32_t, BrowserEventSink*> sinks_;
  uint32_t nextCookie_ = 1;
  DocHostHandler* hostHandler_ = nullptr;
  bool silent_ = false;
  bool muted_ = false;
  bool pageFullScreen_ = false;
  std::u16string errorPageFor_;
  // Lets an event loop notice that a handler destroyed this control.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace mc
