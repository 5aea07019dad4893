// Message boxes on a real desktop (Xvfb, openbox, a panel): however long the text, the box lies
// inside the work area and its buttons are on the screen, where a click answers it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/gtk/GtkWindowPeer.h"
#include "platform/Codepage.h"
#include "platform/MessageBox.h"
#include "toolkit/Dialog.h"
#include "unit/gtk/PrivateDesktop.h"

namespace mc::test {
namespace {

// What the box looked like once the window manager had framed it, and what was clicked.
struct Seen {
  bool framed = false;
  GdkRectangle frame{};
  std::vector<GdkRectangle> buttons;  // the answers asked for, in that order
  bool clicked = false;
};

// Watches for the message box while it runs: measures it once it is framed, then clicks the
// button of `click`. Should the box never show, or the click not land, it is closed after a
// while so that the test ends.
class BoxWatcher {
 public:
  BoxWatcher(std::vector<int> answers, int click) : answers_(std::move(answers)), click_(click) {
    source_ = g_timeout_add(10, &BoxWatcher::Tick, this);
    started_ = g_get_monotonic_time();
  }
  ~BoxWatcher() { g_source_remove(source_); }
  const Seen& Result() const { return seen_; }

 private:
  static gboolean Tick(gpointer self) {
    static_cast<BoxWatcher*>(self)->Look();
    return G_SOURCE_CONTINUE;
  }

  void Look() {
    GtkWidget* dialog = FindBox();
    if (dialog == nullptr) return;
    if (g_get_monotonic_time() - started_ > 30 * G_USEC_PER_SEC) {
      gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_DELETE_EVENT);
      return;
    }
    if (seen_.framed || !Shown(dialog)) return;
    seen_.framed = true;
    seen_.frame = FrameOnScreen(dialog);
    for (int answer : answers_) {
      GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), answer);
      seen_.buttons.push_back(button != nullptr && gtk_widget_get_mapped(button) ? WidgetOnScreen(button)
                                                                                 : GdkRectangle{-1, -1, 0, 0});
    }
    g_signal_connect(Target(dialog), "clicked",
                     G_CALLBACK(+[](GtkButton*, gpointer seen) { static_cast<Seen*>(seen)->clicked = true; }), &seen_);
    ClickMiddleOf(Target(dialog));
  }

  GtkWidget* Target(GtkWidget* dialog) const { return gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), click_); }

  static GtkWidget* FindBox() {
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* item = windows; item != nullptr; item = item->next) {
      if (GTK_IS_MESSAGE_DIALOG(item->data)) found = GTK_WIDGET(item->data);
    }
    g_list_free(windows);
    return found;
  }

  std::vector<int> answers_;
  int click_;
  guint source_ = 0;
  gint64 started_ = 0;
  Seen seen_;
};

std::string Lines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    if (i > 1) text += '\n';
    text += "第 " + std::to_string(i) + " 行：账号服务返回的错误信息 (an error from the account service)";
  }
  return Utf8ToGbk(text);
}

// A window over the whole work area, as the game window that owns the login's error box.
WindowParams OwnerParams(const GdkRectangle& work) {
  WindowParams params;
  params.text = "mc-owner";
  params.rect = Rect::At(Point{work.x, work.y}, Size{work.width, work.height});
  return params;
}

TEST(GtkMessageBox, StaysInsideTheWorkAreaWithItsButtonsOnScreenHoweverLongItsText) {
  std::string why;
  PrivateDesktop* desktop = PrivateDesktop::Get(&why);
  ASSERT_NE(desktop, nullptr) << why;
  const GdkRectangle work = desktop->WorkArea();
  Dialog owner(desktop->Platform(), OwnerParams(work));
  ASSERT_TRUE(owner.CreateModeless(nullptr));
  owner.ShowWindow(ShowState::kShow);
  ASSERT_TRUE(RunUntil([&] { return Shown(GTK_WIDGET(GtkWindowPeer::ToplevelOf(owner))); }));
  struct Case {
    int lines;
    unsigned flags;
    std::vector<int> answers;
    int click;
    bool owned;
  } cases[] = {
      {1, kMbOk | kMbIconError, {kIdOk}, kIdOk, false},
      {60, kMbOk, {kIdOk}, kIdOk, true},
      {2600, kMbOk, {kIdOk}, kIdOk, true},
      {2600, kMbOkCancel | kMbDefButton2, {kIdOk, kIdCancel}, kIdCancel, false},
  };
  for (const Case& c : cases) {
    BoxWatcher watcher(c.answers, c.click);
    const int answer =
        desktop->Platform().MessageBox(c.owned ? &owner : nullptr, Lines(c.lines), Utf8ToGbk("登录"), c.flags);
    const Seen& seen = watcher.Result();
    ASSERT_TRUE(seen.framed) << c.lines << " lines: the box did not show";
    EXPECT_TRUE(Inside(seen.frame, work)) << c.lines << " lines: box at " << seen.frame.x << "," << seen.frame.y << " "
                                          << seen.frame.width << "x" << seen.frame.height;
    for (const GdkRectangle& button : seen.buttons) {
      EXPECT_TRUE(Inside(button, work) && Inside(button, seen.frame))
          << c.lines << " lines: button at " << button.x << "," << button.y;
    }
    EXPECT_TRUE(seen.clicked) << c.lines << " lines";
    EXPECT_EQ(answer, c.click) << c.lines << " lines";
    if (c.lines == 1) {
      EXPECT_LT(seen.frame.height, work.height / 2) << "a short text gives a small box";
    }
  }
}

}  // namespace
}  // namespace mc::test
