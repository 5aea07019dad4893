#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backends/sim/SimPlatform.h"
#include "backends/win32/browser/WebBrowserHost.h"
#include "platform/BrowserEvents.h"
#include "platform/DocHostHandler.h"
#include "toolkit/BrowserControl.h"
#include "toolkit/Window.h"
#include "web/ClientCall.h"

namespace mc::test {

// The sim platform with the system's web control in place of the sim's: each browser control
// gets a window of its own on the real desktop for the engine to live in. Everything else the
// toolkit does stays headless.
class EngineOnSimPlatform : public SimPlatform {
 public:
  EngineOnSimPlatform();
  ~EngineOnSimPlatform() override;

  bool HasDesktop() const { return frame_ != nullptr; }
  // The engine's host for `control`, or null.
  WebBrowserHost* HostOf(const BrowserControl& control) const;
  HWND ContainerOf(const BrowserControl& control) const;

 protected:
  std::unique_ptr<BrowserPeer> CreateBrowserPeerImpl(BrowserControl& control) override;

 private:
  struct Placed {
    HWND container = nullptr;
    WebBrowserHost* host = nullptr;
  };
  HWND frame_ = nullptr;
  std::map<const BrowserControl*, Placed> placed_;
};

// An external object with two of the program's method names, keeping every call it gets.
class RecordingExternal final : public ClientCall {
 public:
  static constexpr int32_t kJsCallClient = 1;
  static constexpr int32_t kGetGsName = 2;
  struct Call {
    int32_t id;
    ScriptArgs args;
  };
  Status Invoke(int32_t id, const ScriptArgs& args) override;
  std::vector<Call> calls;
  std::function<void()> onCall;  // after the call is kept

 protected:
  std::span<const ScriptMethod> Methods() const override;
};

// A document host whose answers the test sets.
class TestDocHost final : public DocHostHandler {
 public:
  Status QueryInterface(InterfaceId id, Unknown** out) override;
  long AddRef() override { return ++references; }
  long Release() override { return --references; }
  Status ShowContextMenu() override;
  Status GetHostInfo(unsigned* flags) override;
  Status GetExternal(Dispatch** out) override;

  long references = 0;
  unsigned hostFlags = 0;
  Dispatch* external = nullptr;
  bool handlesMenu = true;
  int menusAsked = 0;
};

// A top-level window hosting browser controls, keeping the events its table receives.
class EventWindow : public Window, public BrowserEventTable {
 public:
  struct Seen {
    std::string event;
    std::u16string url;
    bool operator==(const Seen&) const = default;
  };
  explicit EventWindow(Platform& platform);
  ~EventWindow() override { DestroyWindow(); }

  void OnBeforeNavigate2(const BrowserEvent& event, bool& cancel) override;
  void OnNavigateComplete2(const BrowserEvent& event) override { seen.push_back({"navigated", event.url}); }
  void OnDocumentComplete(const BrowserEvent& event) override { seen.push_back({"document", event.url}); }
  bool Saw(const std::string& event, const std::u16string& url) const;

  std::vector<Seen> seen;
  std::u16string cancelUrl;
};

// A browser control that keeps the page endings and failed loads it hears of.
class RecordingControl : public BrowserControl {
 public:
  using BrowserControl::BrowserControl;
  using BrowserControl::ShowErrorPage;
  std::vector<std::u16string> endedPages;
  std::vector<std::u16string> failedLoads;

 protected:
  void OnPageEnded(const std::u16string& url) override { endedPages.push_back(url); }
  void OnLoadFailed(const std::u16string& url) override { failedLoads.push_back(url); }
};

}  // namespace mc::test
