#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ScriptValue.h"
#include "sim/game/GameTestSupport.h"
#include "unit/update/support/LocalServer.h"

namespace mc::test {

// The game page, loaded in the running game window, calls window.external.JsCallClient with
// `callOrder` as its arguments.
void PageCalls(GameMachine& m, std::vector<ScriptValue> callOrder);
ScriptValue Text(const std::string& utf8);
ScriptValue Number(double value);

// Lets the running game window take what is posted to it until `done` holds; false when it does
// not hold within `timeoutMs`.
bool DeliverPostedUntil(GameMachine& m, const std::function<bool()>& done, int timeoutMs = 10000);
// The same until the login has ended.
bool AwaitLogin(GameMachine& m, int timeoutMs = 10000);

// The operator's account service on 127.0.0.1 at /api: answers each request type with the text
// set for it (404 for a type without one) and can hold its answers back until released. It
// checks no signature; tests read the requests it saw.
class AccountService {
 public:
  AccountService();
  ~AccountService();

  void Answer(const std::string& type, const std::string& body);
  void Hold();
  void Release();
  // The configuration lines that point the client at this service, signing with `key`.
  std::string ConfigLines(const std::string& key = "k3y") const;
  std::string Url() const { return server_.Url("/api"); }
  // The request targets seen, in order.
  std::vector<std::string> Targets() const;
  // Waits until `count` requests have come.
  bool AwaitRequests(size_t count, int timeoutMs = 10000) const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, std::string> answers_;
  bool held_ = false;
  // Last, so that it stops, and its handlers end, before what they read goes.
  LocalServer server_;
};

}  // namespace mc::test
