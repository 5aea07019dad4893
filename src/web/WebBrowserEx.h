#pragma once

#include "web/WebBrowser.h"
#include "web/WebUIController.h"

namespace mc {

class Dispatch;

// A browser control with the program's host behaviour: after EnableHostUI its documents show no
// context menu, border or scroll bars, and page script reaches the object given to SetExternal.
class CWebBrowserEx : public CWebBrowser {
 public:
  // A page that could not be loaded is tried again after this long, twice as long after each
  // failure in a row, up to the longest wait.
  static constexpr int kRetryTimerId = 0x4d43;
  static constexpr unsigned kFirstRetryMs = 1000;
  static constexpr unsigned kLongestRetryMs = 30000;

  explicit CWebBrowserEx(Platform& platform) : CWebBrowser(platform) {}
  ~CWebBrowserEx() override;

  // False when the control has no web view (it was not created); its pages then keep the
  // browser's own behaviour.
  bool EnableHostUI();
  // The object page script reaches as window.external. The caller keeps it alive for the life
  // of the browser.
  void SetExternal(Dispatch* external) { controller_.SetExternal(external); }

  CWebUIController& Controller() { return controller_; }

 protected:
  // A page whose process ended is replaced by a page that says so; a click on it or a refresh
  // loads the page again.
  void OnPageEnded(const std::u16string& url) override;
  // A page that could not be loaded is replaced by a page that says so, and loaded again by
  // itself from time to time until it comes (the server is back), or at once on a click.
  void OnLoadFailed(const std::u16string& url) override;
  void OnTimer(int id) override;

 private:
  CWebUIController controller_;
  unsigned retryMs_ = kFirstRetryMs;
};

}  // namespace mc
