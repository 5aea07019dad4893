#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/BackendKey.h"
#include "platform/BrowserDocument.h"
#include "platform/DocHostHandler.h"

namespace mc {

// How the browser is to present the documents it starts from now on, as the control's document
// host answers (see BrowserControl::HostForNextDocument).
struct DocumentHost {
  bool hosted = false;     // a host handler is installed
  unsigned hostFlags = 0;  // HostInfoFlag bits
  bool hasExternal = false;
  std::vector<std::u16string> externalNames;  // the external object's methods

  bool NoScrollBars() const { return (hostFlags & kHostNoScrollBars) != 0; }
  bool operator==(const DocumentHost&) const = default;
};

// What became of a call that page script made on its external object.
enum class ScriptCallOutcome {
  kInvoked,      // the external object ran it
  kNoExternal,   // the page has no external object now
  kUnknownName,  // the external object has no method of that name
  kRejected,     // the call breaks the limits on what a page can hand over
};

// The backend's side of one browser control: a web view inside the control's window. The
// control keeps the state; the peer drives the engine and reports its events back to the
// control's Dispatch... entry points.
class BrowserPeer : protected Backend {
 public:
  virtual ~BrowserPeer() = default;
  virtual void Navigate(const std::u16string& url) = 0;
  virtual void Refresh() = 0;
  // Silent: the web view shows no dialog of its own (script dialogs, log-ins, printing).
  virtual void SetSilent(bool silent) = 0;
  virtual void Resize(int width, int height) = 0;
  // The document the page shows now, or null before the first one arrives.
  virtual std::shared_ptr<const BrowserDocument> Document() const = 0;
  // Whether the page's sound is heard.
  virtual void SetMuted(bool muted) = 0;
  // Shows `htmlUtf8`, a page of the program's own, in place of the page at `url`, which could
  // not be shown; the view's address stays `url`. No event of the control is fired for it.
  virtual void ShowErrorPage(const std::string& htmlUtf8, const std::u16string& url) = 0;
  // Ends the full screen that the page's own script asked for: the element goes back to its
  // place in the page, and the page hears of it as from the browser.
  virtual void LeavePageFullScreen() = 0;
};

}  // namespace mc
