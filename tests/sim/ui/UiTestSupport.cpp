/*
 * Builds solid bitmaps, opens a parentless host window that logs commands and left presses in
 * arrival order, and reads back painted pixels.
 */
#include "sim/ui/UiTestSupport.h"

namespace mc::test {

Bitmap Solid(int width, int height, uint32_t argb) {
  Bitmap bitmap(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) bitmap.SetPixel(x, y, argb);
  }
  return bitmap;
}

bool HostWindow::CreateAt(const Rect& rect) {
  WindowParams params;
  params.text = "host";
  params.rect = rect;
  params.visible = true;
  return Create(params, nullptr);
}

bool HostWindow::OnCommand(int id, int notifyCode) {
  commands.emplace_back(id, notifyCode);
  return true;
}

void HostWindow::OnLButtonDown(unsigned, Point point) { presses.push_back(point); }

uint32_t ShownPixel(SimPlatform& platform, const Window& window, Point client) {
  // Settling comes first so that the read below sees finished painting, not an earlier state.
  platform.Desktop().Settle();
  // Client coordinates index the surface directly, without an offset.
  return platform.PeerOf(window)->Surface().Pixel(client.x, client.y);
}

}  // namespace mc::test
