#include "web/WebBrowserEx.h"

#include "web/ErrorPage.h"

namespace mc {

// The controller lets go of the control before either is gone, so that the control holds no
// pointer to it.
CWebBrowserEx::~CWebBrowserEx() { controller_.ConnectBrowser(nullptr); }

void CWebBrowserEx::OnPageEnded(const std::u16string& url) { ShowErrorPage(PageEndedHtml(), url); }

bool CWebBrowserEx::EnableHostUI() {
  if (!IsCreated()) return false;
  controller_.SwitchOffBorderAndScrollBars();
  controller_.ConnectBrowser(this);
  return true;
}

}  // namespace mc
