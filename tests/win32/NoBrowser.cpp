// The backend's tests host no web control: the web control host's side of the seam answers that
// none can be made, so the window backend links without it.
#include "backends/win32/browser/Win32BrowserPeer.h"

namespace mc {

std::unique_ptr<BrowserPeer> CreateWin32BrowserPeer(BrowserControl&, HWND) { return nullptr; }
void StartWin32BrowserEngine() {}
bool CleanWin32BrowserCache() { return false; }

}  // namespace mc
