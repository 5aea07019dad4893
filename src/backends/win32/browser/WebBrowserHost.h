#pragma once

#include <exdisp.h>
#include <mshtml.h>
#include <ole2.h>
#include <wrl/client.h>

#include <memory>
#include <optional>
#include <string>

#include "backends/win32/browser/BrowserSiteEvents.h"
#include "backends/win32/browser/ExternalDispatch.h"
#include "backends/win32/browser/OleContainerSite.h"
#include "backends/win32/browser/WebBrowserEventsSink.h"
#include "platform/BrowserPeer.h"

namespace mc {

class BrowserControl;

// A browser control's web view on Windows: the system's WebBrowser control, in place in the
// control's window through an OLE container of our own (OleContainerSite). Its navigation
// events (WebBrowserEventsSink) become the control's events; each top-level navigation that goes
// ahead takes the control's document host for the document it brings, which decides the
// document's border and scroll bars and what page script reaches as window.external.
class WebBrowserHost final : public BrowserPeer, private BrowserSiteEvents {
 public:
  // Null when the engine cannot be made or put in place in `container`.
  static std::unique_ptr<WebBrowserHost> Make(BrowserControl& control, HWND container);
  ~WebBrowserHost() override;
  WebBrowserHost(const WebBrowserHost&) = delete;
  WebBrowserHost& operator=(const WebBrowserHost&) = delete;

  void Navigate(const std::u16string& url) override;
  void Refresh() override;
  void SetSilent(bool silent) override;
  void Resize(int width, int height) override;
  std::shared_ptr<const BrowserDocument> Document() const override { return document_; }
  void SetMuted(bool muted) override;
  void ShowErrorPage(const std::string& htmlUtf8, const std::u16string& url) override;
  void LeavePageFullScreen() override;

  // The engine's control, for what the peer does not wrap, and the container's objects as the
  // engine holds them: its client site and its event connection.
  IWebBrowser2* Browser() const { return browser_.Get(); }
  IOleClientSite* ClientSite() const { return site_.Get(); }
  IDispatch* EventsSink() const { return sink_.Get(); }

  // The host of this thread whose container holds `window`, or null.
  static WebBrowserHost* Holding(HWND window);
  // Offers a key message to the engine; true when it took it.
  bool TranslateKey(MSG& message);

 private:
  WebBrowserHost(BrowserControl& control, HWND container);
  bool Start();

  // BrowserSiteEvents
  HWND ContainerWindow() const override { return container_; }
  const DocumentHost& CurrentHost() const override { return host_; }
  IDispatch* ExternalForPage() override;
  bool ContextMenu() override;
  bool BeforeNavigate(IDispatch* frame, const std::u16string& url) override;
  void NavigateComplete(IDispatch* frame, const std::u16string& url) override;
  void DocumentComplete(IDispatch* frame, const std::u16string& url) override;
  bool NavigateError(IDispatch* frame, const std::u16string& url, long status) override;
  bool PageClosing() override;

  bool IsTopFrame(IDispatch* frame) const;
  Microsoft::WRL::ComPtr<IHTMLDocument2> HtmlDocument() const;
  void UseHost(DocumentHost host);

  BrowserControl& control_;
  HWND container_;
  bool oleStarted_ = false;
  Microsoft::WRL::ComPtr<OleContainerSite> site_;
  Microsoft::WRL::ComPtr<WebBrowserEventsSink> sink_;
  Microsoft::WRL::ComPtr<IOleObject> ole_;
  Microsoft::WRL::ComPtr<IWebBrowser2> browser_;
  Microsoft::WRL::ComPtr<IConnectionPoint> events_;
  DWORD eventsCookie_ = 0;
  bool muted_ = false;
  DocumentHost host_;  // the current document's
  Microsoft::WRL::ComPtr<ExternalDispatch> external_;
  std::shared_ptr<const BrowserDocument> document_;
  // The program's own page, waiting for the blank document it is written into.
  std::optional<std::string> pendingErrorPage_;
  // Lets calls from page script notice that this peer has gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace mc
