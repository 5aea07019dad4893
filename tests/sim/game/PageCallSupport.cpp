/*
 * Drives a running game window from its page's side and plays the account service it logs in to. A
 * page call is fired at the simulated browser, and the waiting helpers then deliver posted
 * messages until a condition holds or time runs out. The service's handler shares its answers and
 * its hold flag with the test under one mutex.
 */
#include "sim/game/PageCallSupport.h"

#include <chrono>
#include <thread>

#include "backends/sim/SimBrowserPeer.h"
#include "game/CommandDispatcher.h"
#include "platform/Codepage.h"

namespace mc::test {

void PageCalls(GameMachine& m, std::vector<ScriptValue> callOrder) {
  SimBrowserPeer& page = *m.platform.BrowserPeerOf(*m.Game().Browser());
  // The call needs a document that has window.external; one already there is kept, so calls can
  // follow each other in one run.
  if (!page.CurrentHost().hasExternal) page.FireNavigation(u"http://127.0.0.1:1/game?server=1");
  page.FireScriptCall(u"JsCallClient", std::move(callOrder));
}

ScriptValue Text(const std::string& utf8) { return ScriptValue::String(Utf8ToUtf16(utf8)); }
ScriptValue Number(double value) { return ScriptValue::Number(value); }

bool DeliverPostedUntil(GameMachine& m, const std::function<bool()>& done, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    m.platform.DeliverPosted();
    // Checked after a delivery and before the deadline, so even a timeout of 0 gives one delivery
    // and one check.
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    m.platform.WaitForPosted(m.platform.Posted().size() + 1, 50);
  }
}

bool AwaitLogin(GameMachine& m, int timeoutMs) {
  // A window that is gone counts as an ended login, and is tested first so that its commands are
  // not asked.
  return DeliverPostedUntil(
      m, [&m] { return !m.Game().IsCreated() || !m.Game().Commands().LoginRunning(); }, timeoutMs);
}

AccountService::AccountService() {
  server_.Routes().Get("/api", [this](const httplib::Request& request, httplib::Response& response) {
    std::unique_lock lock(mutex_);
    // Waiting gives up the mutex, so Answer and Release can still run; the lookup comes after, so
    // a text set during the hold is the one sent.
    changed_.wait(lock, [this] { return !held_; });
    const auto answer = answers_.find(request.get_param_value("type"));
    if (answer == answers_.end()) {
      response.status = 404;
      return;
    }
    response.set_content(answer->second, "application/json");
  });
  server_.Start();
}

// A handler still held would never return, and the server's stop, which waits for its handlers,
// would not end.
AccountService::~AccountService() { Release(); }

void AccountService::Answer(const std::string& type, const std::string& body) {
  std::lock_guard lock(mutex_);
  answers_[type] = body;
}

void AccountService::Hold() {
  std::lock_guard lock(mutex_);
  held_ = true;
}

void AccountService::Release() {
  {
    std::lock_guard lock(mutex_);
    held_ = false;
  }
  changed_.notify_all();
}

std::string AccountService::ConfigLines(const std::string& key) const {
  return "loginUrl=" + Url() + "\nloginMd5=" + key + "\n";
}

std::vector<std::string> AccountService::Targets() const {
  std::vector<std::string> targets;
  for (const SeenRequest& seen : server_.Requests()) targets.push_back(seen.target);
  return targets;
}

bool AccountService::AwaitRequests(size_t count, int timeoutMs) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (server_.Requests().size() < count) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace mc::test
