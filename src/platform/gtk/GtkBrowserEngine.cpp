// GTK backend, browser engine: settings shared by every web view and the anchor view that starts
// and keeps the shared web process.
#include "platform/gtk/GtkBrowserEngine.h"

namespace mc {

GtkBrowserEngine::GtkBrowserEngine() : settings_(webkit_settings_new()) {
  // Without a GPU the accelerated path only adds a compositing layer in software: pages look the
  // same and the web process needs about a quarter less memory.
  webkit_settings_set_hardware_acceleration_policy(settings_, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  anchor_ = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "settings", settings_, nullptr));
  g_object_ref_sink(anchor_);
  // A view launches its web process with its first load, not when it is made.
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(anchor_), "about:blank");
}

GtkBrowserEngine::~GtkBrowserEngine() {
  gtk_widget_destroy(anchor_);
  g_object_unref(anchor_);
  g_object_unref(settings_);
}

WebKitWebView* GtkBrowserEngine::NewView(WebKitUserContentManager* content) const {
  return WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "settings", settings_, "user-content-manager", content,
                                      "related-view", anchor_, nullptr));
}

}  // namespace mc
