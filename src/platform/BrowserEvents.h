#pragma once

#include <string>

#include "platform/Unknown.h"

namespace mc {

class BrowserControl;

// One event of a browser control. `frame` is the control whose page or frame the event is
// about (our engine does not tell a page's frames apart in these events); `url` is UTF-16.
struct BrowserEvent {
  int controlId = 0;
  BrowserControl* frame = nullptr;
  std::u16string url;
};

// The events of a browser control. A window that hosts browser controls derives from this as
// its event table and tells its controls apart by the event's controlId.
class BrowserEventTable {
 public:
  // Before the page or one of its frames goes to `url`; setting `cancel` stops it.
  virtual void OnBeforeNavigate2(const BrowserEvent& /*event*/, bool& /*cancel*/) {}
  // The page's new document has arrived and is being shown.
  virtual void OnNavigateComplete2(const BrowserEvent& /*event*/) {}
  // The page's document has finished loading.
  virtual void OnDocumentComplete(const BrowserEvent& /*event*/) {}
  // The page's script asks to show one of its elements over the whole screen (`entering`), or
  // that full screen has ended (the page's own exit, or Escape). Return true when the window
  // shows it so; otherwise the page is refused and stays in its place.
  virtual bool OnPageFullScreen(const BrowserEvent& /*event*/, bool /*entering*/) { return false; }

 protected:
  ~BrowserEventTable() = default;
};

// An object connected to a browser control's events with BrowserControl::Advise. The control
// holds a reference while connected. Results are for the caller's information only.
class BrowserEventSink : public Unknown {
 public:
  virtual Status OnBeforeNavigate2(const BrowserEvent& /*event*/, bool& /*cancel*/) { return Status::kOk; }
  virtual Status OnNavigateComplete2(const BrowserEvent& /*event*/) { return Status::kOk; }
  virtual Status OnDocumentComplete(const BrowserEvent& /*event*/) { return Status::kOk; }

 protected:
  ~BrowserEventSink() = default;
};

}  // namespace mc
