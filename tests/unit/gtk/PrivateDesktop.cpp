/*
 * Brings up a private X desktop for the GTK tests and gives them the means to wait, measure and
 * send input. The parts start in a fixed order, each needing the one before: X server, window
 * manager, GTK platform, panel; the destructor takes them down in reverse. Widgets are measured in
 * screen coordinates, which are also what the clicks are aimed with. Input comes from a separate
 * process, so a test has to turn the main loop with RunUntil before it sees the effect.
 */
#include "unit/gtk/PrivateDesktop.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

// Xlib's macros (None, True, ...) would break the test framework's headers: they come last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace mc::test {
namespace {

// The one owner of the desktop: Get fills it and the teardown empties it. As a local static it is
// built on first call, independent of the initialization order of globals.
std::unique_ptr<PrivateDesktop>& Instance() {
  static std::unique_ptr<PrivateDesktop> desktop;
  return desktop;
}

// Ends the desktop after the last test, while the process still runs.
class DesktopTeardown : public ::testing::Environment {
 public:
  void TearDown() override { Instance().reset(); }
};
// Registered during static initialization, before the tests run; the test framework owns the
// object and deletes it.
[[maybe_unused]] ::testing::Environment* const kTeardown = ::testing::AddGlobalTestEnvironment(new DesktopTeardown);

// Starts `args` with its output discarded; the child ends when this process does, however it
// ends. `keepFd` stays open in the child.
pid_t Spawn(const std::vector<std::string>& args, int keepFd = -1) {
  const pid_t parent = getpid();
  const pid_t pid = fork();
  // The parent leaves here, with -1 if the fork failed, a value Stop ignores.
  if (pid != 0) return pid;
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  // The parent may have died between fork and prctl, and then no death signal would come; a
  // changed parent id shows it.
  if (getppid() != parent) _exit(127);
  const int null = open("/dev/null", O_RDWR);
  dup2(null, STDIN_FILENO);
  dup2(null, STDOUT_FILENO);
  dup2(null, STDERR_FILENO);
  // Drops descriptors inherited from the test process, among them the read end of the pipe in
  // Start.
  for (int fd = 3; fd < 256; ++fd) {
    if (fd != keepFd) close(fd);
  }
  // The pointers borrow from `args`, which outlives the exec; execvp needs the null at the end.
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

// The guard matters: kill with 0 or -1 would signal a whole group of processes instead of one
// child. Waiting reaps the child, and the reset makes a second call harmless.
void Stop(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  pid = -1;
}

// Waits, looking every 10 ms, until `condition` holds or `seconds` have passed.
bool PollUntil(const std::function<bool()>& condition, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Asks for a single item of type `kind`. A missing property or one of another type still returns
// Success but leaves `count` at 0, hence the second test.
bool HasRootProperty(Display* x, const char* name, Atom kind) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const bool found = XGetWindowProperty(x, DefaultRootWindow(x), XInternAtom(x, name, False), 0, 1, False, kind, &type,
                                        &format, &count, &after, &data) == Success &&
                     count == 1;
  if (data != nullptr) XFree(data);
  return found;
}

// The window manager runs and publishes the work area. GDK reads what the manager supports once
// and keeps it for a while, so it starts only after this.
bool WindowManagerRuns(const char* display) {
  // A connection of its own for each look, so that GDK is not yet involved.
  Display* x = XOpenDisplay(display);
  if (x == nullptr) return false;
  const bool runs = HasRootProperty(x, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW) &&
                    HasRootProperty(x, "_NET_WORKAREA", XA_CARDINAL) && HasRootProperty(x, "_NET_SUPPORTED", XA_ATOM);
  XCloseDisplay(x);
  return runs;
}

bool Fail(std::string* why, const std::string& reason) {
  *why = reason;
  return false;
}

}  // namespace

// Tries once per process. After a failure the half-started desktop is destroyed at the end of the
// block, and later callers get the stored reason without another wait.
PrivateDesktop* PrivateDesktop::Get(std::string* why) {
  static bool tried = false;
  static std::string failure;
  if (!tried) {
    tried = true;
    auto desktop = std::unique_ptr<PrivateDesktop>(new PrivateDesktop());
    if (desktop->Start(&failure)) Instance() = std::move(desktop);
  }
  if (!Instance()) *why = failure;
  return Instance().get();
}

bool PrivateDesktop::Start(std::string* why) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return Fail(why, "no pipe");
  // With -displayfd the server picks a free display number itself and writes it, with a newline,
  // to the pipe.
  xvfb_ = Spawn({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0",
                 std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24", "-nolisten", "tcp", "-noreset"},
                pipeFds[1]);
  // With the parent's copy of the write end closed, the read below ends if Xvfb exits without a
  // number; otherwise it would block forever.
  close(pipeFds[1]);
  std::string number;
  char c = 0;
  while (read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
  close(pipeFds[0]);
  if (number.empty()) return Fail(why, "Xvfb did not start");
  const std::string display = ":" + number;
  // Set before openbox is forked and GTK opens its display, as both take the display from the
  // environment.
  setenv("DISPLAY", display.c_str(), 1);
  setenv("GDK_BACKEND", "x11", 1);
  setenv("NO_AT_BRIDGE", "1", 1);
  unsetenv("WAYLAND_DISPLAY");

  char home[] = "/tmp/mc-desktop-XXXXXX";
  if (mkdtemp(home) == nullptr) return Fail(why, "no home folder");
  home_ = home;
  // Going through env changes the home folder for openbox alone; the test process keeps its own.
  windowManager_ = Spawn({"env", "HOME=" + home_, "XDG_CONFIG_HOME=" + home_ + "/.config", "openbox", "--sm-disable"});
  if (!PollUntil([&] { return WindowManagerRuns(display.c_str()); }, 20)) return Fail(why, "openbox did not start");

  platform_ = GtkPlatform::Create();
  if (!platform_) return Fail(why, "GTK did not start on " + display);
  return ShowPanel(why);
}

// A dock along the bottom edge with a partial strut, as a desktop's panel has. A window manager
// still starting can miss the strut of a dock it takes on: the panel says it again.
bool PrivateDesktop::ShowPanel(std::string* why) {
  panel_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_type_hint(GTK_WINDOW(panel_), GDK_WINDOW_TYPE_HINT_DOCK);
  gtk_window_set_decorated(GTK_WINDOW(panel_), FALSE);
  gtk_window_set_default_size(GTK_WINDOW(panel_), kWidth, kPanelHeight);
  gtk_window_move(GTK_WINDOW(panel_), 0, kHeight - kPanelHeight);
  // Realizing creates the native window without mapping it, so the strut is in place before the
  // window manager first sees the panel.
  gtk_widget_realize(panel_);
  GdkWindow* window = gtk_widget_get_window(panel_);
  // Left, right, top, bottom, then a start and end for each side: 40 pixels at the bottom, from x
  // 0 to 1279. Format 32 data is passed to GDK as longs, whatever their size, hence gulong.
  const gulong strut[12] = {0, 0, 0, kPanelHeight, 0, 0, 0, 0, 0, 0, 0, kWidth - 1};
  const auto reserve = [&] {
    gdk_property_change(window, gdk_atom_intern_static_string("_NET_WM_STRUT_PARTIAL"),
                        gdk_atom_intern_static_string("CARDINAL"), 32, GDK_PROP_MODE_REPLACE,
                        reinterpret_cast<const guchar*>(strut), 12);
    // The older property holds just the first four values.
    gdk_property_change(window, gdk_atom_intern_static_string("_NET_WM_STRUT"),
                        gdk_atom_intern_static_string("CARDINAL"), 32, GDK_PROP_MODE_REPLACE,
                        reinterpret_cast<const guchar*>(strut), 4);
  };
  reserve();
  gtk_widget_show(panel_);
  // Up to four waits of 5 seconds for a work area 800 - 40 = 760 high, with the strut set again
  // after each miss.
  for (int attempt = 0; attempt < 4; ++attempt) {
    if (RunUntil([&] { return WorkArea().height == kHeight - kPanelHeight; }, 5)) return true;
    reserve();
  }
  return Fail(why, "the panel did not reserve its strip");
}

// GTK's side goes first, while the server still answers, and the flush sends its last requests.
// openbox is a client of Xvfb and so stops before it.
PrivateDesktop::~PrivateDesktop() {
  if (panel_ != nullptr) gtk_widget_destroy(panel_);
  platform_.reset();
  if (GdkDisplay* display = gdk_display_get_default()) gdk_display_flush(display);
  Stop(windowManager_);
  Stop(xvfb_);
  if (!home_.empty()) {
    // This overload reports errors through the code instead of throwing, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
  }
}

GdkRectangle PrivateDesktop::WorkArea() const {
  GdkRectangle area{};
  gdk_monitor_get_workarea(gdk_display_get_monitor(gdk_display_get_default(), 0), &area);
  return area;
}

bool RunUntil(const std::function<bool()>& condition, double seconds) {
  // The blocking iteration below returns only when a source fires; without this timer a quiet loop
  // could sleep past the deadline.
  const guint wake = g_timeout_add(
      10, +[](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  const gint64 deadline = g_get_monotonic_time() + static_cast<gint64>(seconds * G_USEC_PER_SEC);
  bool met = condition();
  while (!met && g_get_monotonic_time() < deadline) {
    g_main_context_iteration(nullptr, TRUE);
    met = condition();
  }
  g_source_remove(wake);
  return met;
}

GdkRectangle FrameOnScreen(GtkWidget* window) {
  GdkRectangle frame{};
  gdk_window_get_frame_extents(gtk_widget_get_window(window), &frame);
  return frame;
}

GdkRectangle WidgetOnScreen(GtkWidget* widget) {
  GtkWidget* top = gtk_widget_get_toplevel(widget);
  int x = 0;
  int y = 0;
  // Gives the widget's corner relative to its toplevel; adding the toplevel's origin on the screen
  // makes it absolute.
  gtk_widget_translate_coordinates(widget, top, 0, 0, &x, &y);
  int originX = 0;
  int originY = 0;
  gdk_window_get_origin(gtk_widget_get_window(top), &originX, &originY);
  return GdkRectangle{originX + x, originY + y, gtk_widget_get_allocated_width(widget),
                      gtk_widget_get_allocated_height(widget)};
}

// Shared edges count as inside: a box ending at y 760 fits a work area ending at 760.
bool Inside(const GdkRectangle& inner, const GdkRectangle& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

bool Shown(GtkWidget* window) {
  GdkWindow* native = gtk_widget_get_window(window);
  if (native == nullptr || !gdk_window_is_viewable(native) || !gtk_window_is_active(GTK_WINDOW(window))) return false;
  // For a decorated window, a frame taller than the window itself shows that the title bar has
  // been added.
  return !gtk_window_get_decorated(GTK_WINDOW(window)) || FrameOnScreen(window).height > gdk_window_get_height(native);
}

// xdotool makes the events through the X server's test extension, as real input comes.
void Xdotool(const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>("xdotool")};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  // Waits for xdotool to exit, so the events have been sent on return, but this process handles
  // them only when its main loop next runs.
  g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, nullptr, nullptr,
               nullptr);
}

void ClickAt(int x, int y) { Xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"}); }

void ClickMiddleOf(GtkWidget* widget) {
  const GdkRectangle at = WidgetOnScreen(widget);
  ClickAt(at.x + at.width / 2, at.y + at.height / 2);
}

void PressKey(const std::string& key) { Xdotool({"key", key}); }

}  // namespace mc::test
