/*
 * Tests the escaping of text for script, HTML, log lines and JSON, and the thread pool
 * ConnectionThreads. The escaping tests compare whole outputs for fixed inputs, among them raw
 * bytes that are not valid UTF-8. The pool tests share HeldJobs, whose jobs block their threads
 * until Release, so that a test can count how many run at once. There Release must come before
 * shutdown, since a held job cannot end without it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <string>

#include "AccountService.h"
#include "ConnectionThreads.h"
#include "PageText.h"
#include "RequestLog.h"

namespace demo {
namespace {

struct Case {
  std::string in, out;
};

TEST(DemoPageText, ScriptStringCannotLeaveItsLiteralOrItsElement) {
  const Case cases[] = {
      {"1", "\"1\""},
      {"');fetch(1)//", "\"\\u0027);fetch(1)//\""},
      {"\"+x+\"", "\"\\\"+x+\\\"\""},
      {"a\\", "\"a\\\\\""},
      {"</script><!--", "\"\\u003c/script\\u003e\\u003c!--\""},
      {"&amp;", "\"\\u0026amp;\""},
      {"a\nb\r\x01", "\"a\\nb\\u000d\\u0001\""},
      {"\xe2\x80\xa8\xe2\x80\xa9", "\"\\u2028\\u2029\""},
      {"第1区", "\"第1区\""},
      {"\xff\xe8\x8b", "\"\\ufffd\\ufffd\\ufffd\""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(ScriptString(in), out) << in;
}

TEST(DemoPageText, HtmlTextEscapesMarkupAndBothQuotes) {
  EXPECT_EQ(HtmlText("<a href=\"x\" title='y'>&</a>"), "&lt;a href=&quot;x&quot; title=&#39;y&#39;&gt;&amp;&lt;/a&gt;");
}

// A backslash in the input is doubled, so a path that spells out \x0a stays distinct from one with
// a real newline. Sequences that are not valid UTF-8 are escaped byte by byte.
TEST(DemoRequestLog, EveryValueIsOnePrintableLine) {
  // The NUL case passes its length, 6, because a string built from the bare literal would end at
  // the zero byte.
  const Case cases[] = {
      {"/login", "/login"},
      {"/a\nGET /login 200", "/a\\x0aGET /login 200"},
      {"/a\r\tb", "/a\\x0d\\x09b"},
      {std::string("/nul\0x", 6), "/nul\\x00x"},
      {"/esc\x1b[2J\x7f", "/esc\\x1b[2J\\x7f"},
      {"/back\\x0a", "/back\\\\x0a"},
      {"/苍穹?q=%0a", "/苍穹?q=%0a"},
      {"/emoji\xf0\x9f\x98\x80", "/emoji\xf0\x9f\x98\x80"},
      {"/c1\xc2\x85\xc2\xa0", "/c1\\xc2\\x85\xc2\xa0"},  // NEL is a line break to some readers; NBSP is text
      {"/sep\xe2\x80\xa8", "/sep\\xe2\\x80\\xa8"},
      {"/overlong\xc0\x8a", "/overlong\\xc0\\x8a"},
      {"/surrogate\xed\xa0\x80", "/surrogate\\xed\\xa0\\x80"},
      {"/beyond\xf4\x90\x80\x80", "/beyond\\xf4\\x90\\x80\\x80"},
      {"/cut\xe8\x8b", "/cut\\xe8\\x8b"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(LogText(in), out) << in;
  EXPECT_EQ(RequestLogLine("GET", "/a\nb", 404), "GET /a\\x0ab 404\n");
}

TEST(DemoAccountService, JsonStringsStayValidForAnyBytes) {
  EXPECT_EQ(PhpJsonString("苍/\"\n"), "\"\\u82cd\\/\\\"\\n\"");
  // U+1F600 lies above U+FFFF, so it takes a surrogate pair: less 0x10000 it is 0xF600, whose
  // upper ten bits give d83d and lower ten de00.
  EXPECT_EQ(PhpJsonString("\xf0\x9f\x98\x80"), "\"\\ud83d\\ude00\"");
  // Bytes that are no character come out as U+FFFD, never as half a surrogate pair.
  EXPECT_EQ(PhpJsonString("\xf4\x90\x80\x80"), "\"\\ufffd\\ufffd\\ufffd\\ufffd\"");
  // ed a0 80 would decode to U+D800, half a pair, so its three bytes are replaced one by one and
  // the x after them is kept.
  EXPECT_EQ(PhpJsonString("\xed\xa0\x80x"), "\"\\ufffd\\ufffd\\ufffdx\"");
}

// Jobs that hold their thread until released, as idle connections do.
class HeldJobs {
 public:
  // The returned job holds a pointer to this object, which must therefore outlive the pool that
  // runs it.
  std::function<void()> Job() {
    return [this] {
      std::unique_lock lock(mutex_);
      ++running_;
      changed_.notify_all();
      // Waiting lets go of the mutex, so other jobs can count themselves in. A job that starts
      // after Release finds the flag set and passes straight through.
      changed_.wait(lock, [this] { return released_; });
      --running_;
      ++finished_;
      changed_.notify_all();
    };
  }
  // Waits for exactly this many jobs to be running at once, and returns false if that is not seen
  // within ten seconds.
  bool WaitForRunning(int count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return running_ == count; });
  }
  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }
  int Finished() {
    std::lock_guard lock(mutex_);
    return finished_;
  }

 private:
  // Guards both counters and the flag; changed_ is notified whenever one of them changes.
  std::mutex mutex_;
  std::condition_variable changed_;
  int running_ = 0;
  int finished_ = 0;
  bool released_ = false;
};

TEST(DemoConnectionThreads, HeldJobsDoNotKeepTheNextOneWaitingUpToTheLimit) {
  HeldJobs held;
  // The limit of 40 leaves room beyond the 30 held jobs, so the next one needs no thread of
  // theirs.
  ConnectionThreads threads(40);
  for (int i = 0; i < 30; ++i) threads.enqueue(held.Job());
  ASSERT_TRUE(held.WaitForRunning(30));
  // The next job runs while all of them still hold their threads.
  std::promise<void> ran;
  threads.enqueue([&] { ran.set_value(); });
  EXPECT_EQ(ran.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
  held.Release();
  threads.shutdown();
  // Read right after shutdown, so this also checks that shutdown waits for the jobs to end.
  EXPECT_EQ(held.Finished(), 30);
}

TEST(DemoConnectionThreads, PastTheLimitJobsWaitAndStillRun) {
  HeldJobs held;
  ConnectionThreads threads(4);
  // Two more than the limit: four hold the threads and two stay queued until Release.
  for (int i = 0; i < 6; ++i) threads.enqueue(held.Job());
  ASSERT_TRUE(held.WaitForRunning(4));
  EXPECT_EQ(threads.ThreadCount(), 4u);
  held.Release();
  threads.shutdown();
  EXPECT_EQ(held.Finished(), 6);
}

}  // namespace
}  // namespace demo
