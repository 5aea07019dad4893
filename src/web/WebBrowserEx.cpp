#include "web/WebBrowserEx.h"

namespace mc {

// The controller lets go of the control before either is gone, so that the control holds no
// pointer to it.
CWebBrowserEx::~CWebBrowserEx() { controller_.ConnectBrowser(nullptr); }

bool CWebBrowserEx::EnableHostUI() {
  if (!IsCreated()) return false;
  controller_.SwitchOffBorderAndScrollBars();
  controller_.ConnectBrowser(this);
  return true;
}

}  // namespace mc
