#pragma once

#include <gtk/gtk.h>
#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>

#include "backends/gtk/GtkPlatform.h"

namespace mc::test {

// A desktop of the test's own for the GTK backend's controls: a private Xvfb screen, a window
// manager (openbox) and a panel along the bottom edge that reserves a strip of the screen, so
// that the work area is smaller than the screen, as on a player's desktop. The GTK platform
// runs on it. One per test process, made by the first test that asks for it; what it started
// ends with the process (at exit, or with the process if it dies).
class PrivateDesktop {
 public:
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 800;
  static constexpr int kPanelHeight = 40;

  // The desktop, started on first use; null (and `why` says why) when it cannot start.
  static PrivateDesktop* Get(std::string* why);

  GtkPlatform& Platform() const { return *platform_; }
  // The work area GDK reports: the screen less the panel.
  GdkRectangle WorkArea() const;

  ~PrivateDesktop();

 private:
  PrivateDesktop() = default;
  bool Start(std::string* why);
  bool ShowPanel(std::string* why);

  pid_t xvfb_ = -1;
  pid_t windowManager_ = -1;
  std::string home_;  // the window manager's home folder
  std::unique_ptr<GtkPlatform> platform_;
  GtkWidget* panel_ = nullptr;
};

// Runs the main loop until `condition` holds or `seconds` have passed; returns the condition's
// last value. The loop wakes at least every 10 ms to look again.
bool RunUntil(const std::function<bool()>& condition, double seconds = 20.0);

// The frame of `window` on the screen (its decorations included) and the rectangle of `widget`
// on the screen.
GdkRectangle FrameOnScreen(GtkWidget* window);
GdkRectangle WidgetOnScreen(GtkWidget* widget);
bool Inside(const GdkRectangle& inner, const GdkRectangle& outer);
// Whether `window` is on the screen where the window manager put it, with its title bar
// around it unless it has none, and has the focus. (The window manager takes the first click
// on a window without the focus for itself before it hands it on, and a quick click can lose
// its press on the way.)
bool Shown(GtkWidget* window);

// A click of the first button at the middle of `widget` or at a point of the screen, and a key (xdotool's name for it)
// pressed and released: through the X server's test extension, as a user's input comes.
void ClickMiddleOf(GtkWidget* widget);
void ClickAt(int x, int y);
void PressKey(const std::string& key);

}  // namespace mc::test
