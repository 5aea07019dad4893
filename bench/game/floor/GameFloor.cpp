// The frame-rate benchmark's floor: the least a GTK 3 + WebKitGTK program does to show a game
// page. One window of the page's size, one web view filling it, and the client's rendering
// settings, chosen as the client chooses them by MC_RENDERING:
//   software                     no GL at display open (GDK_GL=disable), no DMA-BUF renderer,
//                                hardware acceleration never: the client's path on a machine
//                                whose GL is a software rasteriser;
//   hardware (or accelerated)    the engine's own defaults (accelerated compositing).
// Unset or auto is software: the floor does not look for a GPU, and is meant for machines
// without one or for choosing the path by hand.
// Both run through X11, as the client does. Nothing else: what the client's game window costs
// beyond this is its own.
//
//     game-floor [--set NAME=VALUE]... [--print-text] URL WIDTH HEIGHT
//     game-floor --features
//
// --set changes one WebKitSettings property (enable-2d-canvas-acceleration=false) or turns one
// of the engine's features on or off by its identifier (true/false), to try settings before the
// client takes them. --print-text prints the page's text once it has loaded and exits (for
// webkit://gpu). --features lists the engine's features with their state.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

enum class Rendering { kSoftware, kHardware };

bool ChooseRendering(Rendering& rendering) {
  const char* value = g_getenv("MC_RENDERING");
  const std::string name = value != nullptr ? value : "";
  if (name.empty() || name == "auto" || name == "software") {
    rendering = Rendering::kSoftware;
  } else if (name == "hardware" || name == "accelerated") {
    rendering = Rendering::kHardware;
  } else {
    std::fprintf(stderr, "game-floor: MC_RENDERING is software, hardware or auto, not '%s'\n", value);
    return false;
  }
  return true;
}

bool ParseBoolean(const char* text, gboolean& value) {
  if (std::strcmp(text, "true") == 0 || std::strcmp(text, "1") == 0) {
    value = TRUE;
  } else if (std::strcmp(text, "false") == 0 || std::strcmp(text, "0") == 0) {
    value = FALSE;
  } else {
    return false;
  }
  return true;
}

WebKitFeature* FindFeature(WebKitFeatureList* features, const char* identifier) {
  for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
    WebKitFeature* feature = webkit_feature_list_get(features, i);
    if (std::strcmp(webkit_feature_get_identifier(feature), identifier) == 0) return feature;
  }
  return nullptr;
}

// NAME=VALUE: a settings property, its value read for the property's type, or else a feature.
bool ApplySetting(WebKitSettings* settings, const std::string& assignment) {
  const std::size_t equals = assignment.find('=');
  if (equals == std::string::npos || equals == 0) {
    std::fprintf(stderr, "game-floor: --set takes NAME=VALUE, not '%s'\n", assignment.c_str());
    return false;
  }
  const std::string name = assignment.substr(0, equals);
  const std::string text = assignment.substr(equals + 1);
  if (GParamSpec* property = g_object_class_find_property(G_OBJECT_GET_CLASS(settings), name.c_str())) {
    GValue value = G_VALUE_INIT;
    g_value_init(&value, property->value_type);
    bool parsed = true;
    if (property->value_type == G_TYPE_BOOLEAN) {
      gboolean flag = FALSE;
      parsed = ParseBoolean(text.c_str(), flag);
      g_value_set_boolean(&value, flag);
    } else if (property->value_type == G_TYPE_UINT) {
      g_value_set_uint(&value, static_cast<guint>(std::strtoul(text.c_str(), nullptr, 10)));
    } else if (property->value_type == G_TYPE_INT) {
      g_value_set_int(&value, std::atoi(text.c_str()));
    } else if (property->value_type == G_TYPE_STRING) {
      g_value_set_string(&value, text.c_str());
    } else if (G_TYPE_IS_ENUM(property->value_type)) {
      GEnumClass* kinds = G_ENUM_CLASS(g_type_class_ref(property->value_type));
      GEnumValue* kind = g_enum_get_value_by_nick(kinds, text.c_str());
      if (kind == nullptr) kind = g_enum_get_value_by_name(kinds, text.c_str());
      parsed = kind != nullptr;
      if (parsed) g_value_set_enum(&value, kind->value);
      g_type_class_unref(kinds);
    } else {
      parsed = false;
    }
    if (parsed) g_object_set_property(G_OBJECT(settings), name.c_str(), &value);
    g_value_unset(&value);
    if (!parsed) std::fprintf(stderr, "game-floor: cannot set %s to '%s'\n", name.c_str(), text.c_str());
    return parsed;
  }
  WebKitFeatureList* features = webkit_settings_get_all_features();
  WebKitFeature* feature = FindFeature(features, name.c_str());
  gboolean enabled = FALSE;
  const bool parsed = feature != nullptr && ParseBoolean(text.c_str(), enabled);
  if (parsed) {
    webkit_settings_set_feature_enabled(settings, feature, enabled);
  } else {
    std::fprintf(stderr, "game-floor: '%s' is no settings property or feature, or '%s' no value for it\n", name.c_str(),
                 text.c_str());
  }
  webkit_feature_list_unref(features);
  return parsed;
}

void ListFeatures(WebKitSettings* settings) {
  WebKitFeatureList* features = webkit_settings_get_all_features();
  for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
    WebKitFeature* feature = webkit_feature_list_get(features, i);
    const char* category = webkit_feature_get_category(feature);
    std::printf("%-5s %-44s %s\n", webkit_settings_get_feature_enabled(settings, feature) ? "on" : "off",
                webkit_feature_get_identifier(feature), category != nullptr ? category : "");
  }
  webkit_feature_list_unref(features);
}

void OnText(GObject* view, GAsyncResult* result, gpointer) {
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (value != nullptr) {
    gchar* text = jsc_value_to_string(value);
    std::printf("%s\n", text);
    g_free(text);
    g_object_unref(value);
  } else {
    std::fprintf(stderr, "game-floor: %s\n", error != nullptr ? error->message : "no text");
    g_clear_error(&error);
  }
  gtk_main_quit();
}

void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  webkit_web_view_evaluate_javascript(view, "document.body ? document.body.innerText : ''", -1, nullptr, nullptr,
                                      nullptr, OnText, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> assignments;
  std::vector<const char*> positional;
  bool printText = false;
  bool listFeatures = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--set") == 0 && i + 1 < argc) {
      assignments.emplace_back(argv[++i]);
    } else if (std::strcmp(argv[i], "--print-text") == 0) {
      printText = true;
    } else if (std::strcmp(argv[i], "--features") == 0) {
      listFeatures = true;
    } else {
      positional.push_back(argv[i]);
    }
  }
  if (!listFeatures && positional.size() != 3) {
    std::fprintf(stderr,
                 "usage: game-floor [--set NAME=VALUE]... [--print-text] URL WIDTH HEIGHT\n"
                 "       game-floor --features\n");
    return 2;
  }
  const int width = listFeatures ? 1 : std::atoi(positional[1]);
  const int height = listFeatures ? 1 : std::atoi(positional[2]);
  if (width <= 0 || height <= 0) {
    std::fprintf(stderr, "game-floor: WIDTH and HEIGHT must be positive\n");
    return 2;
  }
  Rendering rendering = Rendering::kSoftware;
  if (!ChooseRendering(rendering)) return 2;
  // As the client sets them before GTK starts; a value the user set wins there too.
  if (rendering == Rendering::kSoftware) {
    g_setenv("GDK_GL", "disable", FALSE);
    g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
  }
  g_setenv("GDK_BACKEND", "x11", FALSE);
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "game-floor: cannot open the display\n");
    return 1;
  }

  WebKitSettings* settings = webkit_settings_new();
  if (rendering == Rendering::kSoftware) {
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  for (const std::string& assignment : assignments) {
    if (!ApplySetting(settings, assignment)) return 2;
  }
  if (listFeatures) {
    ListFeatures(settings);
    g_object_unref(settings);
    return 0;
  }
  GtkWidget* view = webkit_web_view_new_with_settings(settings);
  g_object_unref(settings);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), width, height);
  gtk_window_move(GTK_WINDOW(window), 0, 0);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_container_add(GTK_CONTAINER(window), view);
  if (printText) g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged), nullptr);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), positional[0]);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
