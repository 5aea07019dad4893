// A window with one browser control, brought up in the order the hosting windows use (blank
// page, host behaviour, external object, the page, silent mode, the page document). It prints
// one line per thing that reaches the client and takes commands on standard input:
//   BEFORE|NAVIGATED|DOCUMENT <url>      the control's events
//   CALL {"id":..,"args":[[kind,value],..]}  a call of page script, arguments in call order
//   HELD <url> <mime type> <0|1>         the page document holder (command "document")
//   MEMORY <pid> <name> <PSS KiB> <peak KiB>  each process of the client (command "memory"),
//                                        the first line the host itself
//   TIMING first-page-ms <n>             from start to the page's first document complete
//   TICK <timer ms> <posted ms>          with --tick: about once a second, the longest time
//                                        between two runs of a 10 ms timer since the last line,
//                                        and the longest wait of a message the window posted
//                                        to itself (idle work: posted messages, page calls)
//   COUNTED <calls> <last> <disordered>  with --count-calls (command "counted"): calls so far,
//                                        the first argument of the last one, and how many
//                                        calls did not have a larger first argument than the
//                                        one before
//   ANSWER <n>                           the answer to the question of command "ask"
// Commands: "navigate <url>", "document", "memory", "counted", "ask" (a modal question, titled
// "browser-host question", as a window asks before it closes), "quit" (also at end of input).
// Options: --no-host-ui (skip EnableHostUI and SetExternal), --cold (no early engine start),
// --cancel <text> (cancel navigations whose address contains it), --tick, --count-calls
// (count calls instead of printing each one).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ProcessMemory.h"
#include "backends/gtk/GtkPlatform.h"
#include "platform/Codepage.h"
#include "toolkit/Dialog.h"
#include "web/ScriptMethods.h"
#include "web/WebBrowserEx.h"
#include "web/WebPage.h"

namespace mc {
namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned kCommandMessage = 0x8001;
constexpr unsigned kProbeMessage = 0x8002;
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kTickTimer = 1;
constexpr unsigned kTickMs = 10;

struct Options {
  std::string url;
  bool hostUi = true;
  bool cold = false;
  std::string cancel;
  bool tick = false;
  bool countCalls = false;
};

long long Milliseconds(Clock::duration duration) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
}

void Print(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

std::string Json(const std::u16string& text) {
  std::string out = "\"";
  for (char16_t c : text) {
    if (c == u'"' || c == u'\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
    }
  }
  return out + "\"";
}

std::string Describe(const ScriptValue& value) {
  switch (value.kind) {
    case ScriptKind::kUndefined:
      return "[\"undefined\"]";
    case ScriptKind::kNull:
      return "[\"null\"]";
    case ScriptKind::kBool:
      return std::string("[\"bool\",") + (value.boolean ? "true]" : "false]");
    case ScriptKind::kInt32:
      return "[\"int\"," + std::to_string(value.integer) + "]";
    case ScriptKind::kReal: {
      char number[32];
      std::snprintf(number, sizeof number, "%.17g", value.real);
      return std::string("[\"real\",") + number + "]";
    }
    case ScriptKind::kString:
      return "[\"string\"," + Json(value.text) + "]";
    case ScriptKind::kOther:
      return "[\"other\"]";
  }
  return "[]";
}

// The window's script object: answers to JsCallClient, as the game window's does. Prints each
// call, or when counting, keeps count of the calls and of the order of their first arguments.
class PrintingCall final : public ClientCall {
 public:
  bool counting = false;

  Status Invoke(int32_t id, const ScriptArgs& args) override {
    if (counting) {
      Count(args);
      return Status::kOk;
    }
    std::string line = "CALL {\"id\":" + std::to_string(id) + ",\"args\":[";
    for (size_t i = 0; i < args.Count(); ++i) line += (i ? "," : "") + Describe(*args.FromStart(i));
    Print(line + "]}");
    return Status::kOk;
  }

  void PrintCounted() const {
    Print("COUNTED " + std::to_string(calls_) + " " + std::to_string(last_) + " " + std::to_string(disordered_));
  }

 private:
  void Count(const ScriptArgs& args) {
    const ScriptValue* first = args.FromStart(0);
    const int64_t value = first != nullptr && first->kind == ScriptKind::kInt32 ? first->integer : -1;
    if (calls_ > 0 && value <= last_) ++disordered_;
    last_ = value;
    ++calls_;
  }

  uint64_t calls_ = 0;
  int64_t last_ = -1;
  uint64_t disordered_ = 0;

 protected:
  std::span<const ScriptMethod> Methods() const override { return kGameDialogMethods; }
};

WindowParams HostParams() {
  WindowParams params;
  params.text = "browser-host";
  params.rect = Rect{0, 0, kWidth, kHeight};
  return params;
}

class HostDialog final : public Dialog, public BrowserEventTable {
 public:
  HostDialog(Platform& platform, Options options, Clock::time_point start)
      : Dialog(platform, HostParams()), options_(std::move(options)), start_(start), browser_(platform) {}

  // Commands from the input thread wait here until the window takes them on its own thread.
  void Queue(std::string command) {
    std::lock_guard lock(mutex_);
    commands_.push_back(std::move(command));
  }
  // The window's handle for posting, once it exists; 0 before.
  uint64_t Handle() const { return handle_.load(); }

 protected:
  bool OnInitDialog() override {
    Dialog::OnInitDialog();
    handle_.store(GetSafeHandle());
    object_.counting = options_.countCalls;
    if (options_.tick) {
      lastTick_ = lastTickLine_ = Clock::now();
      SetTimer(kTickTimer, kTickMs);
    }
    if (!browser_.CreateControl(Rect{0, 0, kWidth, kHeight}, this, 170, true)) {
      Print("ERROR browser control not created");
      return true;
    }
    browser_.Navigate("about:blank");
    if (options_.hostUi) {
      browser_.EnableHostUI();
      browser_.SetExternal(&object_);
    }
    browser_.Navigate(options_.url);
    browser_.SetSilent(true);
    page_.AttachDocument(browser_.GetDocument());
    return true;
  }

  void OnPostedMessage(unsigned message, uint64_t, uint64_t) override {
    if (message == kProbeMessage) {
      worstPostedWait_ = std::max(worstPostedWait_, Clock::now() - probePosted_);
      probeInFlight_ = false;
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

  // How long the window's thread was kept from its timer (the longest gap between two ticks)
  // and from its idle work (the longest wait of a probe message posted to itself, one at a time).
  void OnTimer(int id) override {
    if (id != kTickTimer) {
      Dialog::OnTimer(id);
      return;
    }
    const Clock::time_point now = Clock::now();
    worstTickGap_ = std::max(worstTickGap_, now - lastTick_);
    lastTick_ = now;
    if (!probeInFlight_) {
      probeInFlight_ = true;
      probePosted_ = now;
      GetPlatform().PostMessage(GetSafeHandle(), kProbeMessage, 0, 0);
    }
    if (now - lastTickLine_ >= std::chrono::seconds(1)) {
      if (probeInFlight_) worstPostedWait_ = std::max(worstPostedWait_, now - probePosted_);
      Print("TICK " + std::to_string(Milliseconds(worstTickGap_)) + " " +
            std::to_string(Milliseconds(worstPostedWait_)));
      worstTickGap_ = worstPostedWait_ = {};
      lastTickLine_ = now;
    }
  }

  void OnBeforeNavigate2(const BrowserEvent& event, bool& cancel) override {
    const std::string url = Utf16ToUtf8(event.url);
    Print("BEFORE " + url);
    cancel = !options_.cancel.empty() && url.find(options_.cancel) != std::string::npos;
  }
  void OnNavigateComplete2(const BrowserEvent& event) override { Print("NAVIGATED " + Utf16ToUtf8(event.url)); }
  void OnDocumentComplete(const BrowserEvent& event) override {
    const std::string url = Utf16ToUtf8(event.url);
    Print("DOCUMENT " + url);
    if (!timed_ && url != "about:blank") {
      timed_ = true;
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count();
      Print("TIMING first-page-ms " + std::to_string(ms));
    }
  }

 private:
  void Run(const std::string& command) {
    if (command == "quit") {
      EndDialog(0);
    } else if (command.rfind("navigate ", 0) == 0) {
      browser_.Navigate(Utf8ToGbk(command.substr(9)));
    } else if (command == "document") {
      CWebPage page;
      const bool html = page.AttachDocument(browser_.GetDocument());
      const auto& document = page.Document();
      Print("HELD " + (document ? Utf16ToUtf8(document->url) : std::string("-")) + " " +
            (browser_.GetDocument() ? browser_.GetDocument()->mimeType : std::string("-")) + " " + (html ? "1" : "0"));
    } else if (command == "ask") {
      Print("ANSWER " + std::to_string(GetPlatform().MessageBox(this, "Close?", "browser-host question",
                                                                kMbYesNo | kMbIconQuestion)));
    } else if (command == "counted") {
      object_.PrintCounted();
    } else if (command == "memory") {
      for (const test::ProcessMemory& process : test::ProcessTreeMemory()) {
        Print("MEMORY " + std::to_string(process.pid) + " " + process.name + " " + std::to_string(process.pssKiB) +
              " " + std::to_string(process.peakKiB));
      }
    }
  }

  Options options_;
  Clock::time_point start_;
  CWebBrowserEx browser_;
  PrintingCall object_;
  CWebPage page_;
  bool timed_ = false;
  Clock::time_point lastTick_;
  Clock::time_point lastTickLine_;
  Clock::duration worstTickGap_{};
  bool probeInFlight_ = false;
  Clock::time_point probePosted_;
  Clock::duration worstPostedWait_{};
  std::mutex mutex_;
  std::deque<std::string> commands_;
  std::atomic<uint64_t> handle_{0};
};

}  // namespace
}  // namespace mc

int main(int argc, char** argv) {
  const auto start = mc::Clock::now();
  mc::Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--no-host-ui") {
      options.hostUi = false;
    } else if (arg == "--cold") {
      options.cold = true;
    } else if (arg == "--tick") {
      options.tick = true;
    } else if (arg == "--count-calls") {
      options.countCalls = true;
    } else if (arg == "--cancel" && i + 1 < argc) {
      options.cancel = argv[++i];
    } else {
      options.url = arg;
    }
  }
  auto platform = mc::GtkPlatform::Create();
  if (!platform) {
    std::fprintf(stderr, "browser-host: cannot open the display\n");
    return 1;
  }
  // As early as the program itself starts the engine: before the skin is read.
  if (!options.cold) platform->StartBrowserEngine();
  mc::HostDialog dialog(*platform, options, start);
  // The input thread hands each command to the window's thread; until the window exists,
  // a posted message finds nobody, so it tries again.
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
