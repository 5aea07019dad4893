#pragma once

#include <cstdint>

#include "platform/BrowserEvents.h"
#include "platform/DocHostHandler.h"

namespace mc {

class BrowserControl;
class Dispatch;

// The host behaviour of a CWebBrowserEx: listens to its browser's events and hosts its
// documents, so that they show no context menu, no border and no scroll bars, and page script
// reaches the external object given with SetExternal. One reference count serves both
// interfaces; it counts only, since the controller lives exactly as long as its browser wrapper.
class CWebUIController final : public BrowserEventSink, public DocHostHandler {
 public:
  CWebUIController() = default;
  ~CWebUIController();
  CWebUIController(const CWebUIController&) = delete;
  CWebUIController& operator=(const CWebUIController&) = delete;

  // Both interfaces. The event sink is the primary one (asked for as kBrowserEventSink or
  // kDispatch); kDocHostHandler and kUnknown give the document host.
  Status QueryInterface(InterfaceId id, Unknown** out) override;
  long AddRef() override;
  long Release() override;
  long RefCount() const { return refCount_; }

  // Events: each completed navigation installs the controller as host of the frame's control.
  // Every other event is left alone.
  Status OnNavigateComplete2(const BrowserEvent& event) override;

  // Ends the connection to the current browser (if any), then connects to `browser` (null: none):
  // subscribes to its events and hosts its documents from the next one on.
  Status ConnectBrowser(BrowserControl* browser);
  BrowserControl* ConnectedBrowser() const { return browser_; }
  uint32_t Cookie() const { return cookie_; }

  // Document host.
  Status ShowContextMenu() override { return Status::kOk; }
  Status GetHostInfo(unsigned* flags) override;
  Status GetExternal(Dispatch** out) override;

  // The object page script reaches as window.external; kept without a reference of its own.
  void SetExternal(Dispatch* external) { external_ = external; }
  // Both options start on; the browser's host set-up switches them off.
  void SwitchOffBorderAndScrollBars() {
    border_ = false;
    scrollBars_ = false;
  }
  bool BorderOption() const { return border_; }
  bool ScrollBarOption() const { return scrollBars_; }

 private:
  long refCount_ = 0;
  BrowserControl* browser_ = nullptr;
  Dispatch* external_ = nullptr;
  uint32_t cookie_ = 0;
  bool border_ = true;
  bool scrollBars_ = true;
};

}  // namespace mc
