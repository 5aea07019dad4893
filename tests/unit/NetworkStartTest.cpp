#include <gtest/gtest.h>

#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "platform/Http.h"
#include "system/posix/Curl.h"
#include "unit/update/support/LocalServer.h"

namespace mc {
namespace {

class BodyReceiver : public HttpReceiver {
 public:
  bool OnStatus(int status) override {
    status_ = status;
    return true;
  }
  bool OnBody(std::string_view bytes) override {
    body_.append(bytes);
    return true;
  }
  int status_ = 0;
  std::string body_;
};

// The HTTP library starts with the first request, and the first requests of a run may come from
// several threads at once (the update check beside the page's account requests): it is started
// once, and every one of them is served. Nothing in this test process has used it before.
TEST(NetworkStart, FirstRequestsFromSeveralThreadsAtOnceAreAllServed) {
  test::LocalServer server;
  server.Routes().Get("/version",
                      [](const httplib::Request&, httplib::Response& res) { res.set_content("1.35", "text/plain"); });
  server.Start();

  constexpr int kThreads = 6;
  std::latch ready(kThreads);
  std::vector<HttpResult> results(kThreads, HttpResult::kFailed);
  std::vector<BodyReceiver> receivers(kThreads);
  std::vector<const CurlFunctions*> stacks(kThreads, nullptr);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      ready.arrive_and_wait();
      results[i] = HttpGet(server.Url("/version"), HttpOptions{}, receivers[i]);
      stacks[i] = NetworkStack();
    });
  }
  for (std::thread& thread : threads) thread.join();

  for (int i = 0; i < kThreads; ++i) {
    EXPECT_EQ(results[i], HttpResult::kComplete) << i;
    EXPECT_EQ(receivers[i].status_, 200) << i;
    EXPECT_EQ(receivers[i].body_, "1.35") << i;
    EXPECT_NE(stacks[i], nullptr) << i;
    EXPECT_EQ(stacks[i], stacks[0]) << i;
  }
  EXPECT_EQ(server.Requests().size(), static_cast<size_t>(kThreads));
}

}  // namespace
}  // namespace mc
