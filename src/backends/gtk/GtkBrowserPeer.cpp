// GTK backend, browser controls: the engine start and each control's web view (navigation,
// refresh, silent mode, size, document), its events, context menu and dialogs. Page script's
// calls come through the view's script channel.
#include "backends/gtk/GtkBrowserPeer.h"

#include "backends/gtk/GtkBrowserEngine.h"
#include "backends/gtk/GtkPlatform.h"
#include "backends/gtk/GtkScriptBridge.h"
#include "backends/gtk/GtkScriptChannel.h"
#include "backends/gtk/GtkWindowPeer.h"
#include "platform/Codepage.h"
#include "toolkit/BrowserControl.h"

namespace mc {
namespace {

constexpr const char* kBlankPage = "about:blank";

std::u16string UriOf(WebKitWebView* view) {
  const char* uri = webkit_web_view_get_uri(view);
  return Utf8ToUtf16(uri != nullptr ? uri : "");
}

std::string MimeTypeOf(WebKitWebView* view) {
  WebKitWebResource* resource = webkit_web_view_get_main_resource(view);
  WebKitURIResponse* response = resource != nullptr ? webkit_web_resource_get_response(resource) : nullptr;
  const char* mime = response != nullptr ? webkit_uri_response_get_mime_type(response) : nullptr;
  if (mime == nullptr) return {};
  gchar* lower = g_ascii_strdown(mime, -1);
  std::string result = lower;
  g_free(lower);
  return result;
}

}  // namespace

void GtkPlatform::StartBrowserEngineImpl() {
  if (!browserEngine_) browserEngine_ = std::make_unique<GtkBrowserEngine>();
}

std::unique_ptr<BrowserPeer> GtkPlatform::CreateBrowserPeerImpl(BrowserControl& control) {
  StartBrowserEngineImpl();
  return GtkBrowserPeer::Make(*browserEngine_, control);
}

std::unique_ptr<BrowserPeer> GtkBrowserPeer::Make(const GtkBrowserEngine& engine, BrowserControl& control) {
  GtkWidget* container = GtkWindowPeer::ChildContainerOf(control);
  if (container == nullptr || !GTK_IS_FIXED(container)) return nullptr;
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  WebKitWebView* view = engine.NewView(content);
  g_object_ref_sink(view);
  auto peer = std::make_unique<GtkBrowserPeer>(control, view, content);
  const Rect& rect = control.GetWindowRect();
  gtk_widget_set_size_request(GTK_WIDGET(view), rect.Width(), rect.Height());
  gtk_fixed_put(GTK_FIXED(container), GTK_WIDGET(view), 0, 0);
  gtk_widget_show(GTK_WIDGET(view));
  GtkWindowPeer::SetPageWidget(control, GTK_WIDGET(view));
  // Realized once the work at hand is done (the first navigation), though its window may stay
  // hidden for long (the chat window until it is first asked for): a page in a view without a
  // window on the display keeps the web process waking 60 times a second. A window shown
  // before then realizes it itself.
  peer->realizeSource_ = g_idle_add_full(G_PRIORITY_LOW, RealizeView, peer.get(), nullptr);
  return peer;
}

GtkBrowserPeer::GtkBrowserPeer(BrowserControl& control, WebKitWebView* view, WebKitUserContentManager* content)
    : control_(control), view_(view), content_(content) {
  g_signal_connect(view_, "decide-policy", G_CALLBACK(OnDecidePolicy), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(OnLoadChanged), this);
  g_signal_connect(view_, "context-menu", G_CALLBACK(OnContextMenu), this);
  g_signal_connect(view_, "script-dialog", G_CALLBACK(OnScriptDialog), this);
  g_signal_connect(view_, "authenticate", G_CALLBACK(OnAuthenticate), this);
  g_signal_connect(view_, "print", G_CALLBACK(OnPrint), this);
  g_signal_connect(view_, "enter-fullscreen", G_CALLBACK(OnEnterFullScreen), this);
  g_signal_connect(view_, "leave-fullscreen", G_CALLBACK(OnLeaveFullScreen), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(OnWebProcessTerminated), this);
  g_signal_connect(view_, "button-press-event", G_CALLBACK(OnButtonPress), this);
  g_signal_connect(view_, "load-failed", G_CALLBACK(OnLoadFailed), this);
  channel_ = std::make_unique<GtkScriptChannel>(content_, [this](ScriptCallMessage call) {
    control_.DispatchScriptCall(Key(), call.method, std::move(call.args));
  });
}

gboolean GtkBrowserPeer::RealizeView(gpointer self) {
  auto* peer = static_cast<GtkBrowserPeer*>(self);
  peer->realizeSource_ = 0;
  gtk_widget_realize(GTK_WIDGET(peer->view_));
  return G_SOURCE_REMOVE;
}

GtkBrowserPeer::~GtkBrowserPeer() {
  if (realizeSource_ != 0) g_source_remove(realizeSource_);
  if (blankSource_ != 0) g_source_remove(blankSource_);
  g_signal_handlers_disconnect_by_data(view_, this);
  GtkWindowPeer::SetPageWidget(control_, nullptr);
  channel_.reset();
  gtk_widget_destroy(GTK_WIDGET(view_));
  g_object_unref(view_);
  g_object_unref(content_);
}

// A page that the client loads gets a working window.external, also after a page before it
// flooded the channel. A blank page readies a control for its first page, and when that page
// follows in the same turn, as it does where a window is built, loading the blank one first only
// delays the real one: the web process would load it and then abandon it. It waits for the next
// idle turn, and a navigation that comes before then takes its place; the control still hears
// of the blank page before it hears of the next, as it would had the engine begun it.
void GtkBrowserPeer::Navigate(const std::u16string& url) {
  errorPageLoad_ = ErrorPageLoad::kNone;
  channel_->Reopen();
  if (blankSource_ != 0) {
    g_source_remove(blankSource_);
    blankSource_ = 0;
    const std::weak_ptr<bool> alive = alive_;
    control_.DispatchBeforeNavigate(Key(), Utf8ToUtf16(kBlankPage));
    if (alive.expired()) return;  // the control has gone with its view
  }
  const std::string address = Utf16ToUtf8(url);
  if (address == kBlankPage) {
    blankSource_ = g_idle_add(LoadBlankPage, this);
    return;
  }
  webkit_web_view_load_uri(view_, address.c_str());
}

gboolean GtkBrowserPeer::LoadBlankPage(gpointer self) {
  auto* peer = static_cast<GtkBrowserPeer*>(self);
  peer->blankSource_ = 0;
  webkit_web_view_load_uri(peer->view_, kBlankPage);
  return G_SOURCE_REMOVE;
}

void GtkBrowserPeer::Refresh() {
  errorPageLoad_ = ErrorPageLoad::kNone;
  channel_->Reopen();
  webkit_web_view_reload(view_);
}

void GtkBrowserPeer::Resize(int width, int height) { gtk_widget_set_size_request(GTK_WIDGET(view_), width, height); }

void GtkBrowserPeer::SetMuted(bool muted) { webkit_web_view_set_is_muted(view_, muted ? TRUE : FALSE); }

// The engine shows such a page as its own error pages: in place of the failed one, under its
// address, so that the page's own links and reloads go back there. Loading it starts a new web
// process where the old one has gone.
void GtkBrowserPeer::ShowErrorPage(const std::string& htmlUtf8, const std::u16string& url) {
  if (blankSource_ != 0) {
    g_source_remove(blankSource_);
    blankSource_ = 0;
  }
  errorPageLoad_ = ErrorPageLoad::kStarted;
  channel_->Reopen();
  webkit_web_view_load_alternate_html(view_, htmlUtf8.c_str(), Utf16ToUtf8(url).c_str(), nullptr);
}

// The engine has no call that ends a page's full screen: the page's own exit is run, in a
// script world of the program's, where the page's script cannot replace it.
void GtkBrowserPeer::LeavePageFullScreen() {
  webkit_web_view_evaluate_javascript(view_, "if (document.fullscreenElement) document.exitFullscreen();", -1,
                                      "microclient", nullptr, nullptr, nullptr, nullptr);
}

// User scripts and style sheets apply to documents created after they are added, so the host's
// answer is put in place while the navigation waits for its decision.
void GtkBrowserPeer::ApplyHost(const DocumentHost& host) {
  if (host == appliedHost_) return;
  webkit_user_content_manager_remove_all_scripts(content_);
  webkit_user_content_manager_remove_all_style_sheets(content_);
  if (host.NoScrollBars()) {
    WebKitUserStyleSheet* sheet = webkit_user_style_sheet_new(kNoScrollBarsStyle, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                              WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
    webkit_user_content_manager_add_style_sheet(content_, sheet);
    webkit_user_style_sheet_unref(sheet);
  }
  if (host.hasExternal) {
    WebKitUserScript* script =
        webkit_user_script_new(BridgeScriptSource(host.externalNames).c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content_, script);
    webkit_user_script_unref(script);
  }
  appliedHost_ = host;
}

gboolean GtkBrowserPeer::OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                        gpointer self) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;  // the engine's own handling
  auto* peer = static_cast<GtkBrowserPeer*>(self);
  if (peer->errorPageLoad_ != ErrorPageLoad::kNone) return FALSE;  // the program's own page: the engine decides
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::weak_ptr<bool> alive = peer->alive_;
  g_object_ref(decision);
  // The calls that page script made before this navigation reach the client before it does.
  const bool delivered = peer->channel_->DeliverQueued();
  bool cancel = !delivered || peer->control_.DispatchBeforeNavigate(Key(), Utf8ToUtf16(uri != nullptr ? uri : ""));
  if (alive.expired()) {
    cancel = true;  // the control has gone with its view
  } else if (!cancel) {
    peer->ApplyHost(peer->control_.HostForNextDocument());
  }
  if (cancel) {
    webkit_policy_decision_ignore(decision);
  } else {
    webkit_policy_decision_use(decision);
  }
  g_object_unref(decision);
  return TRUE;
}

void GtkBrowserPeer::OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
  auto* peer = static_cast<GtkBrowserPeer*>(self);
  if (peer->errorPageLoad_ != ErrorPageLoad::kNone) {
    if (event == WEBKIT_LOAD_COMMITTED) peer->errorPageLoad_ = ErrorPageLoad::kCommitted;
    if (event == WEBKIT_LOAD_FINISHED && peer->errorPageLoad_ == ErrorPageLoad::kCommitted) {
      peer->errorPageLoad_ = ErrorPageLoad::kNone;
    }
    return;
  }
  if (!peer->channel_->DeliverQueued()) return;  // a call destroyed the control
  if (event == WEBKIT_LOAD_COMMITTED) {
    const std::u16string url = UriOf(view);
    peer->document_ = std::make_shared<const BrowserDocument>(BrowserDocument{url, MimeTypeOf(view)});
    peer->control_.DispatchNavigateComplete(Key(), url);
  } else if (event == WEBKIT_LOAD_FINISHED) {
    peer->control_.DispatchDocumentComplete(Key(), UriOf(view));
  }
}

gboolean GtkBrowserPeer::OnContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*,
                                       gpointer self) {
  return static_cast<GtkBrowserPeer*>(self)->control_.DispatchContextMenu(Key()) ? FALSE : TRUE;
}

// Silent: every script dialog is answered at once as if dismissed: alert returns, confirm and
// prompt cancel, and a page that asks before it is left is left.
gboolean GtkBrowserPeer::OnScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer self) {
  if (!static_cast<GtkBrowserPeer*>(self)->silent_) return FALSE;
  if (webkit_script_dialog_get_dialog_type(dialog) == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) {
    webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
  }
  return TRUE;
}

gboolean GtkBrowserPeer::OnAuthenticate(WebKitWebView*, WebKitAuthenticationRequest* request, gpointer self) {
  if (!static_cast<GtkBrowserPeer*>(self)->silent_) return FALSE;
  webkit_authentication_request_cancel(request);
  return TRUE;
}

gboolean GtkBrowserPeer::OnPrint(WebKitWebView*, WebKitPrintOperation*, gpointer self) {
  return static_cast<GtkBrowserPeer*>(self)->silent_ ? TRUE : FALSE;
}

// The window decides how the page's full screen shows: left to the engine, it would put the
// whole top-level window over the screen and leave the page at its size inside it. A window
// that does not show it sends the page back to its place.
gboolean GtkBrowserPeer::OnEnterFullScreen(WebKitWebView*, gpointer self) {
  auto* peer = static_cast<GtkBrowserPeer*>(self);
  const std::weak_ptr<bool> alive = peer->alive_;
  if (!peer->control_.DispatchPageFullScreen(Key(), true) && !alive.expired()) peer->LeavePageFullScreen();
  return TRUE;
}

gboolean GtkBrowserPeer::OnLeaveFullScreen(WebKitWebView*, gpointer self) {
  auto* peer = static_cast<GtkBrowserPeer*>(self);
  if (peer->control_.PageIsFullScreen()) peer->control_.DispatchPageFullScreen(Key(), false);
  return TRUE;
}

// A page that could not be loaded. Loads the client or the page itself ended are no failure:
// a navigation that took the place of another, one the client turned down, content handed on.
gboolean GtkBrowserPeer::OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer self) {
  auto* peer = static_cast<GtkBrowserPeer*>(self);
  if (peer->errorPageLoad_ != ErrorPageLoad::kNone || error == nullptr) return FALSE;
  if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
      g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE) ||
      g_error_matches(error, WEBKIT_PLUGIN_ERROR, WEBKIT_PLUGIN_ERROR_WILL_HANDLE_LOAD)) {
    return FALSE;
  }
  if (!peer->channel_->DeliverQueued()) return TRUE;  // a call destroyed the control
  peer->control_.DispatchLoadFailed(Key(), Utf8ToUtf16(uri != nullptr ? uri : ""));
  return TRUE;  // the control's page, or nothing, in place of the engine's one-line error
}

// A click on an error page loads the page it stands for again.
gboolean GtkBrowserPeer::OnButtonPress(GtkWidget*, GdkEventButton* event, gpointer self) {
  auto* peer = static_cast<GtkBrowserPeer*>(self);
  if (event->type != GDK_BUTTON_PRESS || event->button != 1 || peer->control_.ErrorPageAddress().empty()) return FALSE;
  peer->control_.Refresh();
  return TRUE;
}

void GtkBrowserPeer::OnWebProcessTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason, gpointer self) {
  auto* peer = static_cast<GtkBrowserPeer*>(self);
  peer->errorPageLoad_ = ErrorPageLoad::kNone;
  peer->control_.DispatchPageEnded(Key(), UriOf(view));
}

}  // namespace mc
