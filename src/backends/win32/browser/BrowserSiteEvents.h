#pragma once

#include <oaidl.h>

#include <string>

#include "platform/BrowserPeer.h"

namespace mc {

// What the control's OLE container and its event sink hand on to the host of one WebBrowser
// control. `frame` is the engine's object for the page or frame an event is about.
class BrowserSiteEvents {
 public:
  virtual HWND ContainerWindow() const = 0;
  // The document host that the current document was made for.
  virtual const DocumentHost& CurrentHost() const = 0;
  // The current document's window.external with a reference for the caller, or null when the
  // document has none.
  virtual IDispatch* ExternalForPage() = 0;
  // True when the engine is to show its own context menu.
  virtual bool ContextMenu() = 0;
  // True when the navigation is to be cancelled.
  virtual bool BeforeNavigate(IDispatch* frame, const std::u16string& url) = 0;
  virtual void NavigateComplete(IDispatch* frame, const std::u16string& url) = 0;
  virtual void DocumentComplete(IDispatch* frame, const std::u16string& url) = 0;
  // `status` is the engine's failure (negative) or the server's HTTP status. True when the
  // engine's own error page is to be left out.
  virtual bool NavigateError(IDispatch* frame, const std::u16string& url, long status) = 0;
  // The page's script closed its window, or the engine quits; true keeps the control open.
  virtual bool PageClosing() = 0;

 protected:
  ~BrowserSiteEvents() = default;
};

}  // namespace mc
