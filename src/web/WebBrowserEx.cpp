#include "web/WebBrowserEx.h"

#include <algorithm>

#include "web/ErrorPage.h"

namespace mc {

// The controller lets go of the control before either is gone, so that the control holds no
// pointer to it.
CWebBrowserEx::~CWebBrowserEx() { controller_.ConnectBrowser(nullptr); }

// A page whose process ended is not tried again by itself: the same page may end it again.
void CWebBrowserEx::OnPageEnded(const std::u16string& url) {
  KillTimer(kRetryTimerId);
  ShowErrorPage(PageEndedHtml(), url);
}

void CWebBrowserEx::OnLoadFailed(const std::u16string& url) {
  const bool again = !ErrorPageAddress().empty() && ErrorPageAddress() == url;
  retryMs_ = again ? std::min(retryMs_ * 2, kLongestRetryMs) : kFirstRetryMs;
  ShowErrorPage(LoadFailedHtml(), url);
  SetTimer(kRetryTimerId, retryMs_);
}

void CWebBrowserEx::OnTimer(int id) {
  if (id != kRetryTimerId) {
    CWebBrowser::OnTimer(id);
    return;
  }
  KillTimer(kRetryTimerId);
  if (!ErrorPageAddress().empty()) Refresh();
}

bool CWebBrowserEx::EnableHostUI() {
  if (!IsCreated()) return false;
  controller_.SwitchOffBorderAndScrollBars();
  controller_.ConnectBrowser(this);
  return true;
}

}  // namespace mc
