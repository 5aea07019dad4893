// The account bar's server list and the account service's error message on the real desktop
// (GTK; it needs a display: run it under xvfb-run):
// - ServerListFill/N: what RefreshAccountBar does with N servers: the list emptied, each name
//   from the service's UTF-8 to GBK (ServiceNameForDisplay) and into the list, the current
//   server chosen; then the main loop runs until it is idle, so what the toolkit leaves for its
//   next turn counts too.
// - ServerListRefill/N: the same after the list has been down once.
// - ServerListDrop/N: the list of N servers dropped down until it has painted, then closed.
// - ErrorMessageBox/L: a message box with an error text of L lines, from the call until the box
//   has painted, then answered.
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "backends/gtk/GtkPlatform.h"
#include "backends/gtk/GtkWindowPeer.h"
#include "game/LoginDlg.h"
#include "platform/Codepage.h"
#include "platform/MessageBox.h"
#include "toolkit/ComboBox.h"
#include "toolkit/Dialog.h"

namespace {

mc::GtkPlatform& Desktop() {
  static const std::unique_ptr<mc::GtkPlatform> platform = [] {
    auto made = mc::GtkPlatform::Create();
    if (!made) throw std::runtime_error("no display: run the benchmark under xvfb-run");
    return made;
  }();
  return *platform;
}

// Runs the main loop until `done` holds.
template <typename Condition>
void RunUntil(Condition done) {
  while (!done()) g_main_context_iteration(nullptr, TRUE);
}

void Settle() {
  while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
}

// A shown window holding the account bar's list box, as large as the bar's.
class ListWindow final : public mc::Dialog {
 public:
  ListWindow() : Dialog(Desktop(), Params()), list_(Desktop()) {
    if (!CreateModeless(nullptr) ||
        !list_.Create(uint32_t{mc::kStyleVisible} | mc::kComboDropDown, mc::Rect{20, 20, 150, 320}, this, 1026, 22)) {
      throw std::runtime_error("no list box");
    }
    ShowWindow(mc::ShowState::kShow);
    RunUntil([&] { return gtk_widget_get_mapped(Field()); });
  }
  ~ListWindow() override { DestroyWindow(); }

  mc::ComboBox& List() { return list_; }
  GtkWidget* Field() const {
    GList* children = gtk_container_get_children(GTK_CONTAINER(mc::GtkWindowPeer::ChildContainerOf(list_)));
    GtkWidget* field = GTK_WIDGET(children->data);
    g_list_free(children);
    return field;
  }

 private:
  static mc::WindowParams Params() {
    mc::WindowParams params;
    params.text = "account-bar-bench";
    params.rect = mc::Rect{100, 100, 500, 500};
    return params;
  }

  mc::ComboBox list_;
};

// The names as the service sends them: UTF-8.
std::vector<std::string> ServerNames(int count) {
  std::vector<std::string> names;
  names.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) names.push_back("双线" + std::to_string(i) + "服");
  return names;
}

void Fill(mc::ComboBox& list, const std::vector<std::string>& names) {
  list.ResetContent();
  for (const std::string& name : names) list.AddString(mc::ServiceNameForDisplay(name));
  list.SetCurSel(static_cast<int>(names.size()) / 2);
}

void ServerListFill(benchmark::State& state) {
  ListWindow window;
  const std::vector<std::string> names = ServerNames(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Fill(window.List(), names);
    Settle();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ServerListFill)->Arg(2000)->Arg(10000)->Arg(45000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same after the list has been down once, as a second login's refresh finds it.
void ServerListRefill(benchmark::State& state) {
  ListWindow window;
  const std::vector<std::string> names = ServerNames(static_cast<int>(state.range(0)));
  Fill(window.List(), names);
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(window.Field()), TRUE);
  Settle();
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(window.Field()), FALSE);
  Settle();
  for (auto _ : state) {
    Fill(window.List(), names);
    Settle();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ServerListRefill)->Arg(45000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The dropped list's window, once it has been dropped.
GtkWidget* DroppedList() {
  GList* windows = gtk_window_list_toplevels();
  GtkWidget* found = nullptr;
  for (GList* item = windows; item != nullptr; item = item->next) {
    if (GTK_IS_WINDOW(item->data) && gtk_window_get_window_type(GTK_WINDOW(item->data)) == GTK_WINDOW_POPUP &&
        gtk_window_get_type_hint(GTK_WINDOW(item->data)) == GDK_WINDOW_TYPE_HINT_COMBO) {
      found = GTK_WIDGET(item->data);
    }
  }
  g_list_free(windows);
  return found;
}

gboolean NotePaint(GtkWidget*, cairo_t*, gpointer painted) {
  *static_cast<bool*>(painted) = true;
  return FALSE;
}

void ServerListDrop(benchmark::State& state) {
  ListWindow window;
  Fill(window.List(), ServerNames(static_cast<int>(state.range(0))));
  Settle();
  bool painted = false;
  gulong watch = 0;
  for (auto _ : state) {
    painted = false;
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(window.Field()), TRUE);
    GtkWidget* list = DroppedList();
    if (list == nullptr) throw std::runtime_error("the list did not drop");
    if (watch == 0) watch = g_signal_connect_after(list, "draw", G_CALLBACK(NotePaint), &painted);
    RunUntil([&] { return painted; });
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(window.Field()), FALSE);
    Settle();
  }
}
BENCHMARK(ServerListDrop)->Arg(2000)->Arg(45000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Answers the message box once it has painted.
struct BoxAnswer {
  guint source = 0;
  bool painted = false;
  gulong watch = 0;
};

gboolean AnswerWhenPainted(gpointer data) {
  auto* answer = static_cast<BoxAnswer*>(data);
  GList* windows = gtk_window_list_toplevels();
  for (GList* item = windows; item != nullptr; item = item->next) {
    if (!GTK_IS_MESSAGE_DIALOG(item->data)) continue;
    if (answer->watch == 0) {
      answer->watch = g_signal_connect_after(item->data, "draw", G_CALLBACK(NotePaint), &answer->painted);
    }
    if (answer->painted) gtk_dialog_response(GTK_DIALOG(item->data), mc::kIdOk);
  }
  g_list_free(windows);
  return G_SOURCE_CONTINUE;
}

void ErrorMessageBox(benchmark::State& state) {
  std::string text;
  for (int i = 1; i <= state.range(0); ++i) {
    if (i > 1) text += '\n';
    text += "第 " + std::to_string(i) + " 行：账号服务返回的错误信息";
  }
  const std::string textGbk = mc::Utf8ToGbk(text);
  const std::string caption = mc::Utf8ToGbk("登录");
  const auto show = [&] {
    BoxAnswer answer;
    answer.source = g_timeout_add(1, AnswerWhenPainted, &answer);
    Desktop().MessageBox(nullptr, textGbk, caption, mc::kMbOk | mc::kMbIconError);
    g_source_remove(answer.source);
  };
  show();  // the process's first box loads the theme's pictures and fonts
  for (auto _ : state) show();
}
BENCHMARK(ErrorMessageBox)->Arg(60)->Arg(2600)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
