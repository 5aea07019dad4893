/*
 * Provides the two test doubles shared by the web tests: a script object that stores its calls,
 * and a window that stores browser events. Tests act on a browser and then read the public
 * vectors, which grow in order of arrival and are not cleared here.
 */
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/BrowserEvents.h"
#include "platform/Platform.h"
#include "toolkit/Window.h"
#include "web/ClientCall.h"

namespace mc::test {

// A script object that keeps every call it gets.
class RecordingCall : public ClientCall {
 public:
  struct Call {
    int32_t id;
    ScriptArgs args;
  };
  // The span does not own the table, so the table must outlive this object.
  explicit RecordingCall(std::span<const ScriptMethod> table) : table_(table) {}
  Status Invoke(int32_t id, const ScriptArgs& args) override {
    calls.push_back({id, args});
    return Status::kOk;
  }
  std::vector<Call> calls;

 protected:
  std::span<const ScriptMethod> Methods() const override { return table_; }

 private:
  std::span<const ScriptMethod> table_;
};

// A top-level window hosting browser controls, recording the events its table receives.
class HostWindow : public Window, public BrowserEventTable {
 public:
  struct Seen {
    std::string event;
    int controlId;
    std::u16string url;
    // Lets whole vectors of events be compared in one expectation.
    bool operator==(const Seen&) const = default;
  };
  explicit HostWindow(Platform& platform) : Window(platform) {
    WindowParams params;
    params.rect = Rect{0, 0, 800, 600};
    Create(params, nullptr);
  }
  ~HostWindow() override { DestroyWindow(); }

  // Records first, then decides, and calls onBefore last, because that callback may destroy the
  // browser the event came from. An empty cancelUrl cancels nothing.
  void OnBeforeNavigate2(const BrowserEvent& event, bool& cancel) override {
    seen.push_back({"before", event.controlId, event.url});
    if (!cancelUrl.empty() && event.url == cancelUrl) cancel = true;
    if (onBefore) onBefore(event);
  }
  void OnNavigateComplete2(const BrowserEvent& event) override {
    seen.push_back({"navigated", event.controlId, event.url});
  }
  void OnDocumentComplete(const BrowserEvent& event) override {
    seen.push_back({"document", event.controlId, event.url});
  }

  std::vector<Seen> seen;
  std::u16string cancelUrl;
  std::function<void(const BrowserEvent&)> onBefore;
};

}  // namespace mc::test
