#pragma once

#include <webkit2/webkit2.h>

#include <memory>

#include "platform/BrowserPeer.h"

namespace mc {

class BrowserControl;
class GtkBrowserEngine;
class GtkScriptChannel;

// A browser control's web view: a WebKitWebView filling the control's own container. Engine
// signals become the control's events: decide-policy (every navigation of the page and its
// frames) the before-navigate event, load-changed the navigate-complete (committed) and
// document-complete (finished) events. Each navigation first sets up the next document as the
// control's host answers: user script for window.external, style sheet against scroll bars.
// Calls of page script come through the view's script channel.
class GtkBrowserPeer final : public BrowserPeer {
 public:
  // Null when the control has no container here.
  static std::unique_ptr<BrowserPeer> Make(const GtkBrowserEngine& engine, BrowserControl& control);
  GtkBrowserPeer(BrowserControl& control, WebKitWebView* view, WebKitUserContentManager* content);
  ~GtkBrowserPeer() override;

  void Navigate(const std::u16string& url) override;
  void Refresh() override;
  void SetSilent(bool silent) override { silent_ = silent; }
  void Resize(int width, int height) override;
  std::shared_ptr<const BrowserDocument> Document() const override { return document_; }
  void SetMuted(bool muted) override;
  void ShowErrorPage(const std::string& htmlUtf8, const std::u16string& url) override;
  void LeavePageFullScreen() override;

 private:
  void ApplyHost(const DocumentHost& host);

  static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer self);
  static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static gboolean OnContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer self);
  static gboolean OnScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer self);
  static gboolean OnAuthenticate(WebKitWebView*, WebKitAuthenticationRequest* request, gpointer self);
  static gboolean OnPrint(WebKitWebView*, WebKitPrintOperation*, gpointer self);
  static gboolean OnEnterFullScreen(WebKitWebView*, gpointer self);
  static gboolean OnLeaveFullScreen(WebKitWebView*, gpointer self);
  static gboolean OnButtonPress(GtkWidget*, GdkEventButton* event, gpointer self);
  static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer self);
  static void OnWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self);
  static gboolean RealizeView(gpointer self);
  static gboolean LoadBlankPage(gpointer self);

  BrowserControl& control_;
  WebKitWebView* view_;
  WebKitUserContentManager* content_;
  std::unique_ptr<GtkScriptChannel> channel_;
  bool silent_ = false;
  // The program's own page is on its way: no events for it. The load it replaces may still
  // report its end first; the error page's own end comes after its commit.
  enum class ErrorPageLoad { kNone, kStarted, kCommitted };
  ErrorPageLoad errorPageLoad_ = ErrorPageLoad::kNone;
  DocumentHost appliedHost_;
  std::shared_ptr<const BrowserDocument> document_;
  guint realizeSource_ = 0;  // the pending idle callback that realizes the view
  guint blankSource_ = 0;    // the pending idle callback that loads the blank page
  // Lets a signal handler notice that the control destroyed this peer while handling its event.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace mc
