#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/BackendKey.h"
#include "platform/Bitmap.h"
#include "platform/Message.h"
#include "platform/TrayIconPeer.h"

namespace mc {

class Platform;
class Window;

// The notification area of the simulated desktop: the icons the program put there, for the test
// to inspect, and the user's mouse on them, which the test drives. A notification area runs
// unless the test says otherwise; icons added while none runs are kept but not shown, and show
// once one runs, as a tray that starts later takes the icons waiting for it.
class SimTray : protected Backend {
 public:
  struct IconRecord {
    Window* owner = nullptr;
    uint64_t ownerHandle = 0;
    unsigned id = 0;
    unsigned callbackMessage = 0;
    Bitmap icon;
    std::string tip;  // GBK
    bool deleted = false;
  };

  explicit SimTray(Platform& platform) : platform_(platform) {}

  void SetAreaRunning(bool running) { areaRunning_ = running; }
  bool AreaRunning() const { return areaRunning_; }

  // Icons ever added, in order; a record stays after its icon has gone.
  const std::deque<IconRecord>& Icons() const { return icons_; }
  // The icon `id` of `owner` that is there now, or null.
  const IconRecord* LiveIcon(const Window& owner, unsigned id) const;
  // The user's mouse on the icon `id` of `owner`: the owner gets the icon's notification for
  // `kind` at once. False, and nothing happens, when no such icon is shown.
  bool Mouse(const Window& owner, unsigned id, MessageKind kind);

  // The backend's peer of a new icon.
  std::unique_ptr<TrayIconPeer> NewIcon(Window& owner, const TrayIconSettings& settings);

 private:
  Platform& platform_;
  bool areaRunning_ = true;
  std::deque<IconRecord> icons_;
};

}  // namespace mc
