/*
 * Converts a GBK address to UTF-16 and hands it to the base control's Navigate.
 */
#include "web/WebBrowser.h"

#include "platform/Codepage.h"

namespace mc {

void CWebBrowser::Navigate(const std::string& urlGbk) { BrowserControl::Navigate(GbkToUtf16(urlGbk)); }

}  // namespace mc
