#pragma once

#include <string>

namespace mc {

// The document a browser control shows: what the control committed to last for its page.
struct BrowserDocument {
  std::u16string url;
  std::string mimeType;  // as the server declared it, lower case

  bool IsHtml() const { return mimeType == "text/html" || mimeType == "application/xhtml+xml"; }
};

}  // namespace mc
