// desktop-services-demo
//   A window ("mc-services") for the end-to-end tests of popup menus, the notification-area icon
//   and the browser cache. It takes commands on standard input and prints one line for each
//   thing that happens:
//     AREA 0|1              command "area": whether a notification area runs
//     ADDED 0|1 SHOWN 0|1   command "add": the icon (id 128, message 2025, tip "mc-tray-icon") was
//                           added, and a notification area shows it
//     DELETED 0|1           command "delete"
//     NOTIFY <id> <mouse>   a mouse event on the icon: lbuttondown, lbuttonup, lbuttondblclk,
//                           rbuttondown, rbuttonup
//     MENU <x> <y>          a menu is about to open at that screen point: the icon's menu (item 2
//                           "close") at the pointer after a right button release on the icon, or
//                           command "menu X Y" (items 2035 "refresh", 2037 "full screen")
//     CHOSEN <id>           the item chosen in that menu, 0 when it was dismissed
//     DOCUMENT <url>        command "navigate URL": a page finished loading in the window's
//                           browser control, made with the first navigation
//     CLEANED 0|1           command "clean": the browser cache was cleaned
//   "quit" (or the end of the input) ends it.
#include <atomic>
#include <cstdio>
#include <deque>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "backends/gtk/GtkPlatform.h"
#include "platform/Codepage.h"
#include "toolkit/BrowserControl.h"
#include "toolkit/Dialog.h"
#include "toolkit/TrayIcon.h"

namespace mc {
namespace {

constexpr unsigned kCommandMessage = 0x8001;
constexpr unsigned kTrayMessage = 2025;
constexpr unsigned kIconId = 128;
constexpr int kBrowserId = 170;

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

const char* MouseName(MessageKind kind) {
  switch (kind) {
    case MessageKind::kLButtonDown:
      return "lbuttondown";
    case MessageKind::kLButtonUp:
      return "lbuttonup";
    case MessageKind::kLButtonDblClk:
      return "lbuttondblclk";
    case MessageKind::kRButtonDown:
      return "rbuttondown";
    case MessageKind::kRButtonUp:
      return "rbuttonup";
    default:
      return "other";
  }
}

Bitmap IconPicture() {
  Bitmap icon(32, 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) icon.SetPixel(x, y, (x - 16) * (x - 16) + (y - 16) * (y - 16) < 196 ? 0xFFE08020 : 0);
  }
  return icon;
}

WindowParams ServicesParams() {
  WindowParams params;
  params.text = "mc-services";
  params.rect = Rect{100, 100, 500, 400};
  return params;
}

class ServicesDialog final : public Dialog, public BrowserEventTable {
 public:
  explicit ServicesDialog(Platform& platform) : Dialog(platform, ServicesParams()), browser_(platform) {}

  void Queue(std::string command) {
    std::lock_guard lock(mutex_);
    commands_.push_back(std::move(command));
  }
  uint64_t Handle() const { return handle_.load(); }

 protected:
  bool OnInitDialog() override {
    Dialog::OnInitDialog();
    handle_.store(GetSafeHandle());
    return true;
  }

  void OnPostedMessage(unsigned message, uint64_t wParam, uint64_t lParam) override {
    if (message == kTrayMessage) {
      OnTrayNotify(wParam, TrayMouseMessage(lParam));
      return;
    }
    if (message != kCommandMessage) return;
    std::deque<std::string> commands;
    {
      std::lock_guard lock(mutex_);
      commands.swap(commands_);
    }
    for (const std::string& command : commands) Run(command);
  }

  void OnDocumentComplete(const BrowserEvent& event) override { Say("DOCUMENT " + Utf16ToUtf8(event.url)); }

 private:
  void OnTrayNotify(uint64_t id, MessageKind kind) {
    Say("NOTIFY " + std::to_string(id) + " " + MouseName(kind));
    if (kind != MessageKind::kRButtonUp) return;
    PopupMenu menu;
    menu.AppendItem(2, "close");
    Track(menu, GetPlatform().GetCursorPos().value_or(Point{}));
  }

  void Track(const PopupMenu& menu, Point at) {
    Say("MENU " + std::to_string(at.x) + " " + std::to_string(at.y));
    Say("CHOSEN " + std::to_string(GetPlatform().TrackPopupMenu(menu, at, *this)));
  }

  void Run(const std::string& command) {
    if (command == "quit") {
      EndDialog(0);
    } else if (command == "area") {
      Say(std::string("AREA ") + (GetPlatform().HasNotificationArea() ? "1" : "0"));
    } else if (command == "add") {
      const bool added = icon_.Add(*this, TrayIconSettings{kIconId, kTrayMessage, IconPicture(), "mc-tray-icon"});
      Say(std::string("ADDED ") + (added ? "1" : "0") + " SHOWN " + (icon_.IsShown() ? "1" : "0"));
    } else if (command == "delete") {
      Say(std::string("DELETED ") + (icon_.Delete() ? "1" : "0"));
    } else if (command.rfind("menu ", 0) == 0) {
      Point at;
      if (std::sscanf(command.c_str() + 5, "%d %d", &at.x, &at.y) != 2) return;
      PopupMenu menu;
      menu.AppendItem(2035, "refresh");
      menu.AppendItem(2037, "full screen");
      Track(menu, at);
    } else if (command.rfind("navigate ", 0) == 0) {
      if (!browser_.IsCreated() && !browser_.CreateControl(GetClientRect(), this, kBrowserId, true)) {
        Say("ERROR browser control not created");
        return;
      }
      browser_.Navigate(Utf8ToUtf16(command.substr(9)));
    } else if (command == "clean") {
      Say(std::string("CLEANED ") + (GetPlatform().CleanBrowserCache() ? "1" : "0"));
    }
  }

  BrowserControl browser_;
  TrayIcon icon_;
  std::mutex mutex_;
  std::deque<std::string> commands_;
  std::atomic<uint64_t> handle_{0};
};

}  // namespace
}  // namespace mc

int main() {
  auto platform = mc::GtkPlatform::Create();
  if (!platform) {
    std::fprintf(stderr, "desktop-services-demo: cannot open the display\n");
    return 1;
  }
  mc::ServicesDialog dialog(*platform);
  // The input thread hands each command to the window's thread; until the window exists, a
  // posted message finds nobody, so it tries again.
  std::atomic<bool> finished{false};
  std::thread input([&] {
    std::string line;
    bool quit = false;
    while (!quit) {
      if (!std::getline(std::cin, line)) line = "quit";
      quit = line == "quit";
      dialog.Queue(line);
      while (!finished && !platform->PostMessage(dialog.Handle(), mc::kCommandMessage, 0, 0)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
  });
  dialog.DoModal(nullptr);
  finished = true;
  input.join();
  return 0;
}
