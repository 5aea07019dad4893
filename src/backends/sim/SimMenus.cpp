// Sim backend, popup menus: recorded, answered from the test's queue.
#include "backends/sim/SimMenus.h"

namespace mc {

int SimMenus::Track(const PopupMenu& menu, Point screen, Window& owner, std::vector<std::string>& failures) {
  int chosen = 0;
  if (choices_.empty()) {
    failures.push_back("popup menu waiting for a choice");
  } else {
    chosen = choices_.front();
    choices_.pop_front();
    if (chosen != 0 && !menu.HasItem(chosen)) {
      failures.push_back("popup menu has no item " + std::to_string(chosen));
      chosen = 0;
    }
  }
  shown_.push_back({&owner, screen, menu.items, chosen});
  return chosen;
}

}  // namespace mc
