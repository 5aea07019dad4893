#pragma once

#include <utility>
#include <vector>

#include "backends/sim/SimPlatform.h"
#include "backends/sim/SimWindowPeer.h"
#include "platform/Bitmap.h"
#include "toolkit/Window.h"

namespace mc::test {

// A bitmap of one premultiplied colour.
Bitmap Solid(int width, int height, uint32_t argb);

// A plain top-level window that keeps the commands its children send it and the presses it gets.
class HostWindow : public Window {
 public:
  explicit HostWindow(Platform& platform) : Window(platform) {}
  bool CreateAt(const Rect& rect);

  std::vector<std::pair<int, int>> commands;  // control id, notification
  std::vector<Point> presses;                 // client coordinates

 protected:
  bool OnCommand(int id, int notifyCode) override;
  void OnLButtonDown(unsigned flags, Point point) override;
};

// The pixel a window shows at a client point after the desktop has painted.
uint32_t ShownPixel(SimPlatform& platform, const Window& window, Point client);

}  // namespace mc::test
