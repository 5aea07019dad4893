#pragma once

#include "platform/Unknown.h"

namespace mc {

class Dispatch;

// Host information flags: what the document host asks the browser to leave out of a document.
enum HostInfoFlag : unsigned {
  kHostNoBorder = 0x4,      // no sunken border around the document
  kHostNoScrollBars = 0x8,  // no scroll bars; the document still scrolls
};

// The host of a browser control's documents: the browser asks it how to present each document
// and what page script sees as its external object. Without one, documents get the browser's
// own behaviour: context menu, scroll bars, no external object.
class DocHostHandler : public Unknown {
 public:
  // kOk when the host has dealt with the context menu, so the browser shows none.
  virtual Status ShowContextMenu() = 0;
  // Adds the host's HostInfoFlag bits to `*flags`; other bits stay as they are.
  virtual Status GetHostInfo(unsigned* flags) = 0;
  // The object page script reaches as window.external. The browser does not keep a reference.
  virtual Status GetExternal(Dispatch** out) = 0;

 protected:
  ~DocHostHandler() = default;
};

}  // namespace mc
