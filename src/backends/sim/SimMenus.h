#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/PopupMenu.h"

namespace mc {

class Window;

// Popup menus on the simulated desktop: each menu the program shows is recorded, and the user's
// choice comes from a queue that the test fills, as message-box answers do.
class SimMenus {
 public:
  struct ShownMenu {
    Window* owner = nullptr;
    Point position;  // on the screen, as the program asked
    std::vector<MenuItem> items;
    int chosen = 0;  // the id the user chose, 0 when the menu was dismissed
  };

  // Menus shown so far, in order.
  const std::vector<ShownMenu>& Shown() const { return shown_; }
  // The user's answer to the next menu: the id of one of its items, or 0 to dismiss it.
  void QueueChoice(int id) { choices_.push_back(id); }

  // Shows `menu` and answers from the queue. A menu with no answer queued, or whose answer is
  // not one of its items, would have kept a real desktop waiting or is a mistake of the test:
  // it is added to `failures` and dismissed.
  int Track(const PopupMenu& menu, Point screen, Window& owner, std::vector<std::string>& failures);

 private:
  std::vector<ShownMenu> shown_;
  std::deque<int> choices_;
};

}  // namespace mc
