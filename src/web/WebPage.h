#pragma once

#include <memory>
#include <string>

#include "platform/BrowserDocument.h"

namespace mc {

// Holds the document of a hosting window's page, from the window's initialisation until it is
// destroyed, and the text of the last error.
class CWebPage {
 public:
  CWebPage() = default;
  virtual ~CWebPage() = default;

  // Takes the browser's document (possibly none). Without one: the error text says so, the held
  // document stays, false. Otherwise the held document is replaced by `document` when it is an
  // HTML document (true), or by none (false, error text unchanged).
  bool AttachDocument(std::shared_ptr<const BrowserDocument> document);

  const std::shared_ptr<const BrowserDocument>& Document() const { return document_; }
  const std::string& ErrorText() const { return errorText_; }

 private:
  std::shared_ptr<const BrowserDocument> document_;
  std::string errorText_;
};

}  // namespace mc
