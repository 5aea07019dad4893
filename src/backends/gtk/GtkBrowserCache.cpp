// GTK backend, browser cache: CleanBrowserCache empties the cache of the web context that every
// browser control shares.
#include "backends/gtk/GtkBrowserEngine.h"
#include "backends/gtk/GtkPlatform.h"

namespace mc {
namespace {

// Cleaning takes milliseconds; the bound only keeps a stuck network process from hanging the
// program, which waits for the cleaning as the window system's cache walk makes it wait.
constexpr unsigned kCleanTimeoutMs = 10000;

}  // namespace

bool GtkPlatform::CleanBrowserCacheImpl() {
  // The cache lives on disk across runs: it is cleaned even before the first browser control.
  StartBrowserEngineImpl();
  return browserEngine_->CleanCache(kCleanTimeoutMs);
}

}  // namespace mc
