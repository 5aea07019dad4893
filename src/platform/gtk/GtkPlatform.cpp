// GTK backend: message boxes (GtkMessageDialog), paths, network start-up, top-level and child
// window peers (GtkWindow), modal loops (nested main loops) and process exit.
#include "platform/gtk/GtkPlatform.h"

#include <gtk/gtk.h>
#include <malloc.h>
#include <pango/pangocairo.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <map>

#include "platform/Codepage.h"
#include "platform/Dialog.h"
#include "platform/host/Process.h"
#include "platform/gtk/GtkBrowserEngine.h"
#include "platform/gtk/GtkRendering.h"
#include "platform/gtk/GtkWindowPeer.h"

namespace mc {
namespace {

// The nested loop of each running modal dialog.
std::map<Dialog*, GMainLoop*>& ModalLoops() {
  static std::map<Dialog*, GMainLoop*> loops;
  return loops;
}

// Allocations from this size on are mapped on their own: glibc's initial threshold.
constexpr int kLargeAllocation = 128 * 1024;

GtkWindow* NativeToplevel(Window* window) {
  return window != nullptr ? GtkWindowPeer::ToplevelOf(*window) : nullptr;
}

}  // namespace

std::unique_ptr<GtkPlatform> GtkPlatform::Create() {
  // Pages are drawn through the GPU where the machine has one, else on the CPU alone; the
  // choice sets what GDK and WebKit read when they start.
  ChooseRenderingForThisMachine();
  // The windows place themselves: the game window covers the work area, restores centred and
  // moves with its title band, which Wayland does not let a client do. On a Wayland session
  // the program runs through X11 (Xwayland), unless the user chose a backend.
  g_setenv("GDK_BACKEND", "x11", FALSE);
  // Pictures of a window's size (decoded artwork, off-screen paints) go back to the system when
  // freed. With its default sliding threshold, glibc serves them from the heap after the first
  // one is freed, and the heap keeps their pages long after.
  mallopt(M_MMAP_THRESHOLD, kLargeAllocation);
  if (!gtk_init_check(nullptr, nullptr)) return nullptr;
  // The font map starts reading the font configuration on a thread of its own when it is made.
  // Made now, that runs beside the rest of the start-up instead of holding up the first dialog,
  // whose size in dialog units needs a font.
  pango_cairo_font_map_get_default();
  return std::unique_ptr<GtkPlatform>(new GtkPlatform());
}

GtkPlatform::~GtkPlatform() = default;

int GtkPlatform::MessageBoxImpl(Window* owner, const std::string& textGbk, const std::string& captionGbk,
                                unsigned flags) {
  GtkMessageType type = GTK_MESSAGE_OTHER;
  switch (flags & kMbIconMask) {
    case kMbIconError: type = GTK_MESSAGE_ERROR; break;
    case kMbIconQuestion: type = GTK_MESSAGE_QUESTION; break;
    case kMbIconWarning: type = GTK_MESSAGE_WARNING; break;
    case kMbIconInformation: type = GTK_MESSAGE_INFO; break;
    default: break;
  }
  const std::string text = GbkToUtf8(textGbk);
  GtkWidget* dialog = gtk_message_dialog_new(NativeToplevel(owner), GTK_DIALOG_MODAL, type, GTK_BUTTONS_NONE,
                                             "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), GbkToUtf8(captionGbk).c_str());
  gtk_window_set_position(GTK_WINDOW(dialog), owner ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
  gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
  int cancelAnswer = kIdOk;
  int defaultAnswer = kIdOk;
  const bool secondIsDefault = (flags & kMbDefButton2) != 0;
  switch (flags & kMbButtonMask) {
    case kMbOkCancel:
      gtk_dialog_add_buttons(GTK_DIALOG(dialog), "取消", kIdCancel, "确定", kIdOk, nullptr);
      defaultAnswer = secondIsDefault ? kIdCancel : kIdOk;
      cancelAnswer = kIdCancel;
      break;
    case kMbYesNo:
      gtk_dialog_add_buttons(GTK_DIALOG(dialog), "否", kIdNo, "是", kIdYes, nullptr);
      defaultAnswer = secondIsDefault ? kIdNo : kIdYes;
      cancelAnswer = kIdNo;
      break;
    default:
      gtk_dialog_add_button(GTK_DIALOG(dialog), "确定", kIdOk);
      break;
  }
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), defaultAnswer);
  // Enter answers with the default button: it starts with the focus.
  if (GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), defaultAnswer)) {
    gtk_widget_grab_focus(button);
  }
  const int response = gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  // Let the window system take the box away before the caller goes on.
  while (gtk_events_pending()) gtk_main_iteration();
  // Closing the box from its title bar or with Escape counts as its cancel button.
  return response > 0 ? response : cancelAnswer;
}

std::string GtkPlatform::ExecutablePathImpl() const { return RunningProgramPath(); }

std::string GtkPlatform::CurrentDirectoryImpl() const {
  char buffer[PATH_MAX];
  if (getcwd(buffer, sizeof buffer) == nullptr) return {};
  return buffer;
}

std::string GtkPlatform::DesktopDirectoryImpl() const {
  const char* dir = g_get_user_special_dir(G_USER_DIRECTORY_DESKTOP);
  return dir != nullptr ? dir : std::string();
}

// Sockets need no start-up here. The HTTP library is loaded and started by the first request
// (platform/host/Network.h), off the way to the first page.
bool GtkPlatform::StartNetworkImpl() { return true; }

std::unique_ptr<WindowPeer> GtkPlatform::CreatePeerImpl(Window& window, const WindowParams& params, Window* parent) {
  return GtkWindowPeer::Make(window, params, parent);
}

void GtkPlatform::RunModalLoopImpl(Dialog& dialog) {
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  ModalLoops()[&dialog] = loop;
  g_main_loop_run(loop);
  ModalLoops().erase(&dialog);
  g_main_loop_unref(loop);
}

void GtkPlatform::EndModalLoopImpl(Dialog& dialog) {
  const auto it = ModalLoops().find(&dialog);
  if (it != ModalLoops().end()) g_main_loop_quit(it->second);
}

uint32_t GtkPlatform::TickCountImpl() const { return MonotonicTickCount(); }

namespace {
struct Posted {
  GtkPlatform* platform;
  uint64_t target;
  unsigned message;
  uint64_t wParam;
  uint64_t lParam;
};
}  // namespace

bool GtkPlatform::PostMessageImpl(uint64_t targetHandle, unsigned message, uint64_t wParam, uint64_t lParam) {
  if (!IsWindowHandle(targetHandle)) return false;
  // g_idle_add is safe from any thread; the callback runs on the main context's thread.
  auto* posted = new Posted{this, targetHandle, message, wParam, lParam};
  g_idle_add(
      [](gpointer data) -> gboolean {
        auto* p = static_cast<Posted*>(data);
        p->platform->DeliverPostedMessage(p->target, p->message, p->wParam, p->lParam);
        delete p;
        return G_SOURCE_REMOVE;
      },
      posted);
  return true;
}

bool GtkPlatform::StartHiddenIdleImpl(const std::string& program, const std::vector<std::string>& args) {
  return SpawnDetachedIdle(program, args);
}

bool GtkPlatform::StartProgramImpl(const std::string& program, const std::vector<std::string>& args) {
  return SpawnDetached(program, args);
}

void GtkPlatform::ExitProcessImpl(int code) {
  std::fflush(nullptr);
  _exit(code);
}

}  // namespace mc
