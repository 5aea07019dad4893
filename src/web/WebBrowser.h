#pragma once

#include <string>

#include "toolkit/BrowserControl.h"

namespace mc {

// The browser control as the program's windows use it: created with CreateControl, driven with
// Navigate, SetSilent, GetDocument and Refresh. Addresses are the program's 8-bit (GBK) text.
class CWebBrowser : public BrowserControl {
 public:
  explicit CWebBrowser(Platform& platform) : BrowserControl(platform) {}

  using BrowserControl::Navigate;
  // The address reaches the browser as the UTF-16 text it stands for.
  void Navigate(const std::string& urlGbk);
};

}  // namespace mc
