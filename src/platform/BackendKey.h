#pragma once

namespace mc {

// Proof that a call comes from a backend. The entry points through which native events reach
// windows and browser controls take one; only classes derived from Backend (platforms, peers,
// the sim desktop) can make it, so window classes cannot fake a native event.
class BackendKey {
  friend class Backend;
  BackendKey() = default;
};

class Backend {
 protected:
  static BackendKey Key() { return BackendKey(); }
};

}  // namespace mc
