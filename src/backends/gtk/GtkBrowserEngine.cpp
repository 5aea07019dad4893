// GTK backend, browser engine: settings and web context shared by every web view, the anchor
// view that starts and keeps the shared web process, and the cleaning of the shared cache.
#include "backends/gtk/GtkBrowserEngine.h"

#include <string>

#include "backends/gtk/GtkDamagedStores.h"
#include "backends/gtk/GtkDataFolders.h"
#include "backends/gtk/GtkRendering.h"

namespace mc {
namespace {

WebKitWebsiteDataManager* NewDataManager() {
  // The data folder holds the pages' local storage, databases and cookies: a login page's
  // "remember me" lasts from run to run, as in any browser (cookies without an expiry still end
  // with the run). The cache folder holds the disk cache (WebKitCache/).
  const std::string data = ProgramDataFolder();
  const std::string cache = ProgramCacheFolder();
  // Before the engine opens them: a damaged store would stay damaged, and keep nothing.
  SetAsideDamagedStores(data);
  const std::string cookies = data + "/cookies.sqlite";
  WebKitWebsiteDataManager* manager = webkit_website_data_manager_new("base-cache-directory", cache.c_str(),
                                                                      "base-data-directory", data.c_str(), nullptr);
  webkit_cookie_manager_set_persistent_storage(webkit_website_data_manager_get_cookie_manager(manager), cookies.c_str(),
                                               WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
  return manager;
}

}  // namespace

GtkBrowserEngine::GtkBrowserEngine()
    : settings_(webkit_settings_new()),
      dataManager_(NewDataManager()),
      context_(webkit_web_context_new_with_website_data_manager(dataManager_)) {
  // Without a GPU the accelerated path only adds a compositing layer in software: canvas and
  // DOM pages draw faster without it and the web process needs about a quarter less memory.
  // With one, the engine's own default accelerates compositing, 2D canvas and WebGL.
  if (ChosenRendering() == RenderingPath::kSoftware) {
    webkit_settings_set_hardware_acceleration_policy(settings_, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  anchor_ = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "settings", settings_, "web-context", context_, nullptr));
  g_object_ref_sink(anchor_);
  // A view launches its web process with its first load, not when it is made.
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(anchor_), "about:blank");
  // The anchor sits in a window that is realized but never shown: a view without a window of
  // its own on the display keeps its page's web process waking 60 times a second for as long
  // as the page is there. Realized after the load has started the web process, which starts
  // meanwhile.
  anchorWindow_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_container_add(GTK_CONTAINER(anchorWindow_), anchor_);
  gtk_widget_show(anchor_);
  gtk_widget_realize(anchorWindow_);
  gtk_widget_realize(anchor_);
}

GtkBrowserEngine::~GtkBrowserEngine() {
  gtk_widget_destroy(anchorWindow_);
  g_object_unref(anchor_);
  g_object_unref(context_);
  g_object_unref(dataManager_);
  g_object_unref(settings_);
}

// Views related to the anchor share its web context and web process.
// Pages may start their sound by themselves, as a game starts its music with its first screen:
// the engine's default holds back media with sound, and keeps Web Audio suspended, until the
// player first clicks.
WebKitWebView* GtkBrowserEngine::NewView(WebKitUserContentManager* content) const {
  WebKitWebsitePolicies* policies =
      webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr);
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "settings", settings_, "user-content-manager",
                                            content, "related-view", anchor_, "website-policies", policies, nullptr));
  g_object_unref(policies);
  return view;
}

namespace {

// One cleaning: shared by the waiting engine and WebKit's callback, which may come after the
// wait has given up; whichever lets go last frees it.
struct Cleaning {
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  int holders = 2;
  bool finished = false;
  bool succeeded = false;

  void Release() {
    if (--holders > 0) return;
    g_main_loop_unref(loop);
    delete this;
  }
};

void OnCleared(GObject* manager, GAsyncResult* result, gpointer data) {
  auto* cleaning = static_cast<Cleaning*>(data);
  GError* error = nullptr;
  cleaning->succeeded =
      webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(manager), result, &error) != FALSE;
  if (error != nullptr) g_error_free(error);
  cleaning->finished = true;
  g_main_loop_quit(cleaning->loop);
  cleaning->Release();
}

}  // namespace

bool GtkBrowserEngine::CleanCache(unsigned timeoutMs) {
  auto* cleaning = new Cleaning;
  const auto kinds =
      static_cast<WebKitWebsiteDataTypes>(WEBKIT_WEBSITE_DATA_DISK_CACHE | WEBKIT_WEBSITE_DATA_MEMORY_CACHE);
  // A time span of 0 takes the data of any age.
  webkit_website_data_manager_clear(dataManager_, kinds, 0, nullptr, OnCleared, cleaning);
  const guint timeout = g_timeout_add(
      timeoutMs,
      [](gpointer loop) -> gboolean {
        g_main_loop_quit(static_cast<GMainLoop*>(loop));
        return G_SOURCE_REMOVE;
      },
      cleaning->loop);
  bool timedOut = false;
  if (!cleaning->finished) {
    g_main_loop_run(cleaning->loop);
    timedOut = !cleaning->finished;
  }
  if (!timedOut) g_source_remove(timeout);
  const bool succeeded = cleaning->finished && cleaning->succeeded;
  cleaning->Release();
  return succeeded;
}

}  // namespace mc
