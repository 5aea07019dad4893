#pragma once

#include <webkit2/webkit2.h>

namespace mc {

// The web engine shared by every browser control of the process: one set of settings, one web
// context with the program's own cache and data folders, and a hidden anchor view whose web
// process every control's view shares. The anchor starts that process as soon as the engine
// exists, so the first page does not wait for it, and a single web process serves launcher,
// game and chat pages alike.
class GtkBrowserEngine {
 public:
  GtkBrowserEngine();
  ~GtkBrowserEngine();
  GtkBrowserEngine(const GtkBrowserEngine&) = delete;
  GtkBrowserEngine& operator=(const GtkBrowserEngine&) = delete;

  // A new web view (a floating reference) in the shared web process, with `content` as its
  // user content manager.
  WebKitWebView* NewView(WebKitUserContentManager* content) const;

  // Deletes every entry of the disk and memory caches, for every site, and waits until that
  // is done, at most `timeoutMs`. Cookies and the pages' stored data are not touched. False
  // when WebKit reported a failure or did not finish in time.
  bool CleanCache(unsigned timeoutMs);

 private:
  WebKitSettings* settings_;
  WebKitWebsiteDataManager* dataManager_;
  WebKitWebContext* context_;
  GtkWidget* anchor_;                  // never shown; holds the shared web process
  GtkWidget* anchorWindow_ = nullptr;  // the anchor's window: realized, never mapped
};

}  // namespace mc
