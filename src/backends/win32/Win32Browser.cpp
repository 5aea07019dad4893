// Win32 backend, browser controls: the web control host's, on the control's own window.
#include "backends/win32/Win32Platform.h"
#include "backends/win32/Win32WindowPeer.h"
#include "backends/win32/browser/Win32BrowserPeer.h"
#include "toolkit/BrowserControl.h"

namespace mc {

void Win32Platform::StartBrowserEngineImpl() { StartWin32BrowserEngine(); }

std::unique_ptr<BrowserPeer> Win32Platform::CreateBrowserPeerImpl(BrowserControl& control) {
  HWND hwnd = Win32WindowPeer::HwndOf(control);
  if (hwnd == nullptr) return nullptr;
  // The page paints itself: the control's own painting leaves it alone rather than drawing over
  // it and having it paint again.
  SetWindowLongW(hwnd, GWL_STYLE, GetWindowLongW(hwnd, GWL_STYLE) | WS_CLIPCHILDREN);
  return CreateWin32BrowserPeer(control, hwnd);
}

bool Win32Platform::CleanBrowserCacheImpl() { return CleanWin32BrowserCache(); }

}  // namespace mc
