// GTK backend: message boxes (GtkMessageDialog), paths, network start-up, top-level and child
// window peers (GtkWindow), modal loops (nested main loops) and process exit.
#include "backends/gtk/GtkPlatform.h"

#include <gtk/gtk.h>
#include <malloc.h>
#include <pango/pangocairo.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <map>
#include <string_view>

#include "backends/gtk/GtkBrowserEngine.h"
#include "backends/gtk/GtkRendering.h"
#include "backends/gtk/GtkWindowPeer.h"
#include "platform/Codepage.h"
#include "system/Process.h"
#include "toolkit/Dialog.h"

namespace mc {
namespace {

// The nested loop of each running modal dialog.
std::map<Dialog*, GMainLoop*>& ModalLoops() {
  static std::map<Dialog*, GMainLoop*> loops;
  return loops;
}

// Allocations from this size on are mapped on their own: glibc's initial threshold.
constexpr int kLargeAllocation = 128 * 1024;

GtkWindow* NativeToplevel(Window* window) { return window != nullptr ? GtkWindowPeer::ToplevelOf(*window) : nullptr; }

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

namespace {

// A message box shows at most this much of its text (bytes as given); a longer text is cut
// there, between characters, and ends in an ellipsis.
constexpr size_t kMessageTextBytes = 32 * 1024;
// The box takes its size from the start of its text. Pango lays a text out in time that grows
// faster than its length, and a long text would hold the box up for seconds before it shows;
// what lies beyond this start scrolls into view.
constexpr size_t kMeasuredTextBytes = 4 * 1024;
// Lines wrap at this many average character widths, as the toolkit's own message boxes do.
constexpr int kMessageWidthChars = 60;
// Room left around the box for the window manager's title bar and borders.
constexpr int kFrameAllowance = 48;

// The length of the longest start of `gbk` within `limit` bytes that ends between characters.
size_t GbkPrefixLength(const std::string& gbk, size_t limit) {
  if (gbk.size() <= limit) return gbk.size();
  size_t end = 0;
  while (end < limit) {
    const auto lead = static_cast<unsigned char>(gbk[end]);
    const size_t length = lead >= 0x81 && lead <= 0xFE ? 2 : 1;
    if (end + length > limit) break;
    end += length;
  }
  return end;
}

// The length of the longest start of `utf8` within `limit` bytes that ends between characters.
size_t Utf8PrefixLength(const std::string& utf8, size_t limit) {
  if (utf8.size() <= limit) return utf8.size();
  size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
  return end;
}

// The box's text stands on the dialog's own background, like a label.
void ClearBackground(GtkWidget* view) {
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, "textview, textview text { background-color: transparent; }", -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(view), GTK_STYLE_PROVIDER(provider),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(provider);
}

// The work area of the monitor the box shows on: its owner's, else the primary one.
GdkRectangle MessageWorkArea(GtkWindow* owner) {
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* monitor = nullptr;
  if (GdkWindow* native = owner != nullptr ? gtk_widget_get_window(GTK_WIDGET(owner)) : nullptr) {
    monitor = gdk_display_get_monitor_at_window(display, native);
  }
  if (monitor == nullptr) monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
  GdkRectangle area{0, 0, 640, 480};
  if (monitor != nullptr) gdk_monitor_get_workarea(monitor, &area);
  return area;
}

// The message's text in a read-only view that scrolls, in place of the dialog's label. The box
// is as large as the start of the text needs, within the work area: its buttons stay on the
// screen however long the text is.
void PutMessageText(GtkWidget* dialog, const std::string& textGbk, const GdkRectangle& workArea) {
  std::string text = GbkToUtf8(std::string_view(textGbk).substr(0, GbkPrefixLength(textGbk, kMessageTextBytes)));
  if (textGbk.size() > kMessageTextBytes) text += "…";

  GtkWidget* area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog));
  GList* labels = gtk_container_get_children(GTK_CONTAINER(area));
  for (GList* item = labels; item != nullptr; item = item->next) {
    gtk_widget_hide(GTK_WIDGET(item->data));
    gtk_widget_set_no_show_all(GTK_WIDGET(item->data), TRUE);
  }
  g_list_free(labels);

  GtkWidget* view = gtk_text_view_new();
  ClearBackground(view);
  gtk_text_view_set_editable(GTK_TEXT_VIEW(view), FALSE);
  gtk_text_view_set_cursor_visible(GTK_TEXT_VIEW(view), FALSE);
  // Tab goes from button to button, as in the desktop's own message boxes; the wheel and the
  // scroll bar move the text.
  gtk_widget_set_can_focus(view, FALSE);
  gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view), GTK_WRAP_WORD_CHAR);
  gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)), text.c_str(), static_cast<int>(text.size()));
  GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
  // A scroll bar in sight says there is more to read.
  gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(scroller), FALSE);
  gtk_widget_set_size_request(scroller, 1, 1);
  gtk_container_add(GTK_CONTAINER(scroller), view);
  gtk_box_pack_start(GTK_BOX(area), scroller, TRUE, TRUE, 0);
  gtk_widget_show_all(scroller);

  // The start of the text, laid out as the view will, wrapping at the box's line width.
  PangoContext* context = gtk_widget_get_pango_context(view);
  PangoFontMetrics* metrics = pango_context_get_metrics(context, nullptr, nullptr);
  const int charWidth = std::max(1, pango_font_metrics_get_approximate_char_width(metrics) / PANGO_SCALE);
  pango_font_metrics_unref(metrics);
  const size_t measured = Utf8PrefixLength(text, kMeasuredTextBytes);
  PangoLayout* layout = gtk_widget_create_pango_layout(view, nullptr);
  pango_layout_set_text(layout, text.data(), static_cast<int>(measured));
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  pango_layout_set_width(layout, kMessageWidthChars * charWidth * PANGO_SCALE);
  int textWidth = 0;
  int textHeight = 0;
  pango_layout_get_pixel_size(layout, &textWidth, &textHeight);
  g_object_unref(layout);

  // What the box needs besides the text: its margins, the button row.
  GtkRequisition around{};
  gtk_widget_get_preferred_size(dialog, nullptr, &around);
  const int roomWidth = std::max(charWidth, workArea.width - around.width - kFrameAllowance);
  const int roomHeight = std::max(1, workArea.height - around.height - kFrameAllowance);
  // A text longer than its measured start needs all the height there is; one that scrolls
  // needs the scroll bar's width besides.
  const bool scrolls = measured < text.size() || textHeight > roomHeight;
  int barWidth = 0;
  if (scrolls) {
    GtkWidget* bar = gtk_scrolled_window_get_vscrollbar(GTK_SCROLLED_WINDOW(scroller));
    gtk_widget_get_preferred_width(bar, nullptr, &barWidth);
  }
  gtk_widget_set_size_request(scroller, std::min(textWidth + 2 + barWidth, roomWidth),
                              scrolls ? roomHeight : textHeight);
}

}  // namespace

int GtkPlatform::MessageBoxImpl(Window* owner, const std::string& textGbk, const std::string& captionGbk,
                                unsigned flags) {
  GtkMessageType type = GTK_MESSAGE_OTHER;
  switch (flags & kMbIconMask) {
    case kMbIconError:
      type = GTK_MESSAGE_ERROR;
      break;
    case kMbIconQuestion:
      type = GTK_MESSAGE_QUESTION;
      break;
    case kMbIconWarning:
      type = GTK_MESSAGE_WARNING;
      break;
    case kMbIconInformation:
      type = GTK_MESSAGE_INFO;
      break;
    default:
      break;
  }
  GtkWindow* parent = NativeToplevel(owner);
  GtkWidget* dialog = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, type, GTK_BUTTONS_NONE, nullptr);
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
  PutMessageText(dialog, textGbk, MessageWorkArea(parent));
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
// (system/Network.h), off the way to the first page.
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
