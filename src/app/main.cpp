// The client's entry point: the real desktop platform and the application object.
#include <cstdio>

#include "app/LauncherApp.h"
#include "platform/gtk/GtkPlatform.h"

int main() {
  auto platform = mc::GtkPlatform::Create();
  if (!platform) {
    std::fprintf(stderr, "microclient: cannot open the display\n");
    return 1;
  }
  mc::LauncherApp app(*platform);
  return app.InitInstance();
}
