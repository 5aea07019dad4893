#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/BrowserPeer.h"
#include "platform/ScriptValue.h"

namespace mc {

class BrowserControl;
class SimPlatform;

// A browser control's web view for tests: records what the program asks of it, and plays the
// page's side when the test fires navigations, context menus and script calls. It sets up each
// document as the GTK backend does: with the host that the control answers for it when its
// navigation is about to start.
class SimBrowserPeer final : public BrowserPeer {
 public:
  SimBrowserPeer(SimPlatform& platform, BrowserControl& control);
  ~SimBrowserPeer() override;

  BrowserControl& Control() const { return control_; }
  const std::vector<std::u16string>& Navigations() const { return navigations_; }
  int RefreshCount() const { return refreshes_; }
  bool Silent() const { return silent_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  void Navigate(const std::u16string& url) override { navigations_.push_back(url); }
  void Refresh() override { ++refreshes_; }
  void SetSilent(bool silent) override { silent_ = silent; }
  void Resize(int width, int height) override;
  std::shared_ptr<const BrowserDocument> Document() const override { return document_; }
  void SetMuted(bool muted) override { muted_ = muted; }
  void ShowErrorPage(const std::string& htmlUtf8, const std::u16string& url) override;
  void LeavePageFullScreen() override;

  bool Muted() const { return muted_; }
  // The error page shown last, and for which address; empty once a page of the site's own came.
  const std::string& ErrorPage() const { return errorPage_; }
  const std::u16string& ErrorPageAddress() const { return errorPageFor_; }
  // How often the program asked the page to leave its full screen.
  int PageFullScreenExits() const { return pageFullScreenExits_; }

  // The page's side. FireBeforeNavigate returns false when the control cancelled the navigation.
  bool FireBeforeNavigate(const std::u16string& url);
  void FireNavigateComplete(const std::u16string& url, const std::string& mimeType = "text/html");
  void FireDocumentComplete(const std::u16string& url);
  // All three in order; false when cancelled (nothing more is fired then) or the control went.
  bool FireNavigation(const std::u16string& url, const std::string& mimeType = "text/html");
  // A right click on the page: true when the browser shows its context menu.
  bool FireContextMenu();
  // The page's script asks for full screen, or leaves it; true when the window shows it so.
  bool FirePageFullScreen(bool entering);
  // The process running the page ends (crash, kill, out of memory).
  void FirePageEnded();
  // The navigation to `url` fails before a document arrives (no connection, no such host).
  void FireLoadFailed(const std::u16string& url);
  // Page script calls window.external.<method>(args...). A page whose document was given no
  // such method fails in the page (kNoExternal / kUnknownName) without reaching the client.
  ScriptCallOutcome FireScriptCall(const std::u16string& method, std::vector<ScriptValue> callOrder);
  // A page posting to the bridge's message channel itself, past its window.external.
  ScriptCallOutcome PostScriptMessage(const std::u16string& method, std::vector<ScriptValue> callOrder);
  // How the current document was set up.
  const DocumentHost& CurrentHost() const { return currentHost_; }

 private:
  SimPlatform& platform_;
  BrowserControl& control_;
  std::vector<std::u16string> navigations_;
  int refreshes_ = 0;
  bool muted_ = false;
  std::string errorPage_;
  std::u16string errorPageFor_;
  int pageFullScreenExits_ = 0;
  bool silent_ = false;
  int width_ = 0;
  int height_ = 0;
  std::shared_ptr<const BrowserDocument> document_;
  DocumentHost pendingHost_;
  bool hasPendingHost_ = false;
  DocumentHost currentHost_;
  // Lets a firing sequence notice that the control destroyed its web view meanwhile.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace mc
