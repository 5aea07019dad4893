#pragma once

#include <string>
#include <vector>

namespace mc {

// One command of a popup menu: its id (never 0, which stands for "nothing chosen") and its
// text in GBK.
struct MenuItem {
  int id = 0;
  std::string textGbk;
  bool operator==(const MenuItem&) const = default;
};

// A popup menu's items, top to bottom; Platform::TrackPopupMenu shows it.
struct PopupMenu {
  std::vector<MenuItem> items;

  void AppendItem(int id, std::string textGbk) { items.push_back({id, std::move(textGbk)}); }
  bool HasItem(int id) const {
    for (const MenuItem& item : items) {
      if (item.id == id) return true;
    }
    return false;
  }
};

}  // namespace mc
