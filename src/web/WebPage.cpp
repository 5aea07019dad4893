/*
 * Replaces the held page document, testing for null first so that a missing document leaves the
 * old one in place.
 */
#include "web/WebPage.h"

namespace mc {

namespace {
constexpr const char* kNoDocumentError = "JSCall Error:\nNULL pointer";
}  // namespace

bool CWebPage::AttachDocument(std::shared_ptr<const BrowserDocument> document) {
  if (document == nullptr) {
    errorText_ = kNoDocumentError;
    return false;
  }
  document_.reset();
  if (!document->IsHtml()) return false;
  document_ = std::move(document);
  return true;
}

}  // namespace mc
