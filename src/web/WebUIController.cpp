#include "web/WebUIController.h"

#include "toolkit/BrowserControl.h"

namespace mc {

CWebUIController::~CWebUIController() { ConnectBrowser(nullptr); }

Status CWebUIController::QueryInterface(InterfaceId id, Unknown** out) {
  if (out == nullptr) return Status::kInvalidArgument;
  *out = nullptr;
  switch (id) {
    case InterfaceId::kBrowserEventSink:
    case InterfaceId::kDispatch:
      *out = static_cast<BrowserEventSink*>(this);
      break;
    case InterfaceId::kDocHostHandler:
    case InterfaceId::kUnknown:
      *out = static_cast<DocHostHandler*>(this);
      break;
  }
  if (*out == nullptr) return Status::kNoInterface;
  AddRef();
  return Status::kOk;
}

long CWebUIController::AddRef() { return ++refCount_; }

long CWebUIController::Release() { return --refCount_; }

Status CWebUIController::OnNavigateComplete2(const BrowserEvent& event) {
  if (event.frame == nullptr) return Status::kInvalidArgument;
  // A control without web view cannot take it; that ends the installation silently.
  event.frame->SetHostHandler(this);
  return Status::kOk;
}

Status CWebUIController::ConnectBrowser(BrowserControl* browser) {
  if (browser_ != nullptr) {
    browser_->Unadvise(cookie_);
    cookie_ = 0;
    // So that the browser keeps no pointer to a controller that may go before it.
    if (browser_->HostHandler() == this) browser_->SetHostHandler(nullptr);
  }
  browser_ = browser;
  if (browser == nullptr) return Status::kOk;
  cookie_ = browser->Advise(this);
  if (cookie_ == 0) return Status::kFailed;
  // Our engine sets a document up before the document exists, so the host must be in place
  // before the first page starts; later completed navigations install it again.
  browser->SetHostHandler(this);
  return Status::kOk;
}

Status CWebUIController::GetHostInfo(unsigned* flags) {
  if (flags != nullptr) {
    if (!border_) *flags |= kHostNoBorder;
    if (!scrollBars_) *flags |= kHostNoScrollBars;
  }
  return Status::kOk;
}

Status CWebUIController::GetExternal(Dispatch** out) {
  if (external_ == nullptr) return Status::kNotImplemented;
  if (out == nullptr) return Status::kInvalidArgument;
  *out = external_;
  return Status::kOk;
}

}  // namespace mc
