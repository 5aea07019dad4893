// The GTK backend's end of the script bridge, with a script engine of its own and the GLib main
// loop, without a display or a web view: what a posted message may be, what it costs, and how
// calls are queued and delivered.
#include <gtest/gtest.h>
#include <jsc/jsc.h>
#include <sys/resource.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "backends/gtk/GtkScriptBridge.h"
#include "backends/gtk/GtkScriptChannel.h"

namespace mc {
namespace {

struct Unref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
using JsValue = std::unique_ptr<JSCValue, Unref>;

// Messages as page script would post them, made by a script engine.
class Page {
 public:
  Page() : context_(jsc_context_new()) {}
  ~Page() { g_object_unref(context_); }
  JsValue Value(const std::string& script) { return JsValue(jsc_context_evaluate(context_, script.c_str(), -1)); }
  std::optional<ScriptCallMessage> Decode(const std::string& script) { return DecodeScriptCall(Value(script).get()); }

 private:
  JSCContext* context_;
};

long PeakResidentKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

TEST(ScriptMessageTest, OnlyAnObjectWithANameAndAnArrayOfArgumentsIsACall) {
  struct Case {
    const char* message;
    bool call;
  };
  const Case cases[] = {
      {"null", false},
      {"42", false},
      {"'JsCallClient'", false},
      {"[1, 2]", false},
      {"({})", false},
      {"({name: 5, args: []})", false},
      {"({name: new String('JsCallClient'), args: []})", false},
      {"({name: 'JsCallClient'})", false},
      {"({name: 'JsCallClient', args: 'x'})", false},
      {"({name: 'JsCallClient', args: {length: 1, 0: 1}})", false},
      {"({name: 'JsCallClient', args: new Array(65)})", false},
      {"({name: 'x'.repeat(257), args: []})", false},
      {"({name: '', args: []})", false},
      {"({name: 'JsCallClient', args: []})", true},
      {"({name: 'x'.repeat(256), args: new Array(64)})", true},
  };
  Page page;
  for (const Case& c : cases) EXPECT_EQ(page.Decode(c.message).has_value(), c.call) << c.message;
}

TEST(ScriptMessageTest, ArgumentsArriveInCallOrderWithTheirKinds) {
  Page page;
  const auto call = page.Decode(
      "({name: 'getNewMsg', args: [7, 1.5, -0, 2147483648, 'a\\u0000b\\u6e38', true, null, undefined, {}, [1], , ]})");
  ASSERT_TRUE(call);
  EXPECT_EQ(call->method, u"getNewMsg");
  const std::vector<ScriptKind> kinds = {ScriptKind::kInt32, ScriptKind::kReal,      ScriptKind::kInt32,
                                         ScriptKind::kReal,  ScriptKind::kString,    ScriptKind::kBool,
                                         ScriptKind::kNull,  ScriptKind::kUndefined, ScriptKind::kOther,
                                         ScriptKind::kOther, ScriptKind::kUndefined};
  ASSERT_EQ(call->args.size(), kinds.size());
  for (size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(call->args[i].kind, kinds[i]) << i;
  EXPECT_EQ(call->args[0].integer, 7);
  EXPECT_EQ(call->args[3].real, 2147483648.0);
  EXPECT_EQ(call->args[4].text, std::u16string(u"a\0b\u6e38", 4));
}

TEST(ScriptMessageTest, TextsAreMeasuredBeforeTheyAreRead) {
  Page page;
  const auto cut = page.Decode("({name: 'J', args: ['x'.repeat(4096), 'x'.repeat(4097)]})");
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->args[0].kind, ScriptKind::kString);
  EXPECT_EQ(cut->args[0].text.size(), kMaxScriptTextUnits);
  EXPECT_EQ(cut->args[1].kind, ScriptKind::kOther);
  EXPECT_TRUE(cut->args[1].text.empty());

  // The name and the texts together, before any is cut: up to the bound, and not a unit more.
  const std::string atBound = "'x'.repeat(" + std::to_string(kMaxScriptMessageUnits - 1) + ")";
  EXPECT_TRUE(page.Decode("({name: 'J', args: [" + atBound + "]})"));
  EXPECT_FALSE(page.Decode("({name: 'J', args: [" + atBound + ", 'x']})"));
  EXPECT_FALSE(page.Decode("({name: 'JJ', args: [" + atBound + "]})"));

  // 64 texts of 16 MiB, one string in the engine: refused without a copy of any of them.
  const JsValue huge = page.Value("({name: 'J', args: new Array(64).fill('x'.repeat(16 * 1024 * 1024))})");
  const long peakBefore = PeakResidentKiB();
  EXPECT_FALSE(DecodeScriptCall(huge.get()));
  EXPECT_LT(PeakResidentKiB() - peakBefore, 64 * 1024);
}

ScriptCallMessage Numbered(int n, size_t textUnits = 0) {
  return {u"J", {ScriptValue::Int32(n), ScriptValue::String(std::u16string(textUnits, u'x'))}};
}

TEST(ScriptCallQueueTest, KeepsCallsInOrderAndDropsWhatDoesNotFit) {
  ScriptCallQueue queue;
  for (int n = 0; n < static_cast<int>(ScriptCallQueue::kMaxCalls); ++n) ASSERT_TRUE(queue.Push(Numbered(n)));
  EXPECT_FALSE(queue.Push(Numbered(-1)));
  for (int n = 0; n < static_cast<int>(ScriptCallQueue::kMaxCalls); ++n) EXPECT_EQ(queue.Pop()->args[0].integer, n);
  EXPECT_FALSE(queue.Pop());

  // Text counts too, and is given back as calls leave.
  ASSERT_TRUE(queue.Push(Numbered(1, ScriptCallQueue::kMaxTextUnits - 1)));  // + the name's unit
  EXPECT_FALSE(queue.Push(Numbered(2)));
  EXPECT_EQ(queue.Pop()->args[0].integer, 1);
  EXPECT_TRUE(queue.Push(Numbered(3)));
}

// The page's side of window.external keeps to the client's bounds before it posts: a text longer
// than the client reads goes as {}, and a call with more arguments than the client takes is not
// posted at all, whatever the page hands over.
TEST(BridgeScriptTest, ThePageSideBoundsTextsAndArgumentsBeforePosting) {
  Page page;
  page.Value(std::string("var window = this, posted = [];"
                         "window.webkit = {messageHandlers: {") +
             kScriptChannel + ": {postMessage: function (m) { posted.push(JSON.stringify(m)); }}}};");
  page.Value(BridgeScriptSource({u"J"}));
  const std::string longest = std::to_string(kMaxScriptTextUnits);
  page.Value("window.external.J('x'.repeat(" + longest + " + 1), 'x'.repeat(" + longest +
             "), 7, null);"
             "window.external.J.apply(null, new Array(" +
             std::to_string(kMaxScriptArguments) +
             " + 1).fill(1));"
             "window.external.J.apply(null, new Array(" +
             std::to_string(kMaxScriptArguments) + ").fill(1));");
  const JsValue count(page.Value("posted.length"));
  ASSERT_EQ(jsc_value_to_int32(count.get()), 2);
  const JsValue first(page.Value(
      "JSON.parse(posted[0]).args.map(function (a) { return typeof a === 'string' ? a.length : a; }).join()"));
  gchar* text = jsc_value_to_string(first.get());
  EXPECT_STREQ(text, ("[object Object]," + longest + ",7,").c_str());
  g_free(text);
}

TEST(FloodGuardTest, AFloodIsManyMessagesWhileTheThreadGetsNoIdleTurn) {
  using std::chrono::milliseconds;
  const FloodGuard::Clock::time_point t0{};
  auto postAll = [&](FloodGuard& guard, unsigned count, milliseconds over) {
    bool flood = false;
    for (unsigned i = 0; i < count; ++i) flood = guard.Arrived(t0 + over * i / count);
    return flood;
  };
  FloodGuard guard;
  EXPECT_FALSE(postAll(guard, 10000, milliseconds(200))) << "a burst, however large, is quickly over";
  guard.IdleTurn();
  EXPECT_FALSE(postAll(guard, FloodGuard::kMessages - 1, milliseconds(5000))) << "a slow turn with few messages";
  EXPECT_TRUE(guard.Arrived(t0 + milliseconds(5000)));
  guard.IdleTurn();
  EXPECT_FALSE(guard.Arrived(t0 + milliseconds(6000))) << "an idle turn starts over";

  // Large messages count as the small ones they cost as much as: a few of them while the thread
  // is starved are a flood.
  guard.IdleTurn();
  EXPECT_FALSE(guard.Arrived(t0, 100));
  EXPECT_FALSE(guard.Arrived(t0 + milliseconds(300), 100)) << "not yet as many as kMessages";
  EXPECT_TRUE(guard.Arrived(t0 + milliseconds(400), 100));
}

// A channel on a content manager without a web view; the test hands it messages and turns the
// main loop.
class ChannelTest : public ::testing::Test {
 protected:
  ChannelTest() : content_(webkit_user_content_manager_new()) {
    channel_ = std::make_unique<GtkScriptChannel>(content_, [this](ScriptCallMessage call) {
      delivered.push_back(call.args.empty() ? -1 : call.args[0].integer);
      if (onCall) onCall();
    });
  }
  ~ChannelTest() override {
    channel_.reset();
    g_object_unref(content_);
  }

  void Post(int n) { channel_->Receive(page_.Value("({name: 'J', args: [" + std::to_string(n) + "]})").get()); }
  void Turn() { g_main_context_iteration(nullptr, FALSE); }
  bool HandlerRegistered() {
    if (!webkit_user_content_manager_register_script_message_handler(content_, kScriptChannel)) return true;
    webkit_user_content_manager_unregister_script_message_handler(content_, kScriptChannel);
    return false;
  }

  std::vector<int> delivered;
  std::function<void()> onCall;
  WebKitUserContentManager* content_;
  std::unique_ptr<GtkScriptChannel> channel_;
  Page page_;
};

TEST_F(ChannelTest, CallsArriveInOrderAFewPerMainLoopTurn) {
  for (int n = 0; n < 20; ++n) Post(n);
  channel_->Receive(page_.Value("null").get());
  EXPECT_TRUE(delivered.empty()) << "nothing runs inside the engine's call";
  Turn();
  EXPECT_EQ(delivered.size(), GtkScriptChannel::kCallsPerTurn);
  // An event of the page takes every call made before it along first.
  ASSERT_TRUE(channel_->DeliverQueued());
  ASSERT_EQ(delivered.size(), 20u);
  for (int n = 0; n < 20; ++n) EXPECT_EQ(delivered[n], n);
}

TEST_F(ChannelTest, CallsDoNotNest) {
  // Each call runs a modal loop: the calls after it wait for it to return, and the modal loop
  // idles meanwhile instead of asking the channel again and again.
  onCall = [&] {
    const size_t seen = delivered.size();
    for (int i = 0; i < 3; ++i) Turn();
    EXPECT_FALSE(g_main_context_pending(nullptr));
    EXPECT_TRUE(channel_->DeliverQueued());
    EXPECT_EQ(delivered.size(), seen);
  };
  for (int n = 0; n < 3; ++n) Post(n);
  ASSERT_TRUE(channel_->DeliverQueued());  // as an event of the page does
  Post(3);
  Post(4);
  Turn();
  EXPECT_EQ(delivered, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(ChannelTest, ACallMayEndTheChannel) {
  for (int n = 0; n < 3; ++n) Post(n);
  onCall = [&] {
    if (delivered.size() == 2) channel_.reset();
  };
  Turn();
  EXPECT_EQ(channel_, nullptr);
  EXPECT_EQ(delivered, (std::vector<int>{0, 1}));
  Turn();  // nothing of the channel is left to run
}

TEST_F(ChannelTest, AFloodClosesTheChannelUntilItIsOpenedForTheNextPage) {
  for (unsigned n = 0; n < FloodGuard::kMessages; ++n) Post(static_cast<int>(n));
  std::this_thread::sleep_for(FloodGuard::kStarvedFor);
  Post(-2);
  EXPECT_FALSE(channel_->IsOpen());
  Post(-3);
  Turn();  // unregisters, ahead of idle work
  EXPECT_FALSE(HandlerRegistered());
  ASSERT_TRUE(channel_->DeliverQueued());
  EXPECT_EQ(delivered.size(), ScriptCallQueue::kMaxCalls) << "the calls queued before the flood still arrive";
  EXPECT_EQ(delivered.back(), static_cast<int>(ScriptCallQueue::kMaxCalls) - 1);

  channel_->Reopen();
  EXPECT_TRUE(channel_->IsOpen());
  EXPECT_TRUE(HandlerRegistered());
  Post(100);
  ASSERT_TRUE(channel_->DeliverQueued());
  EXPECT_EQ(delivered.back(), 100);
}

}  // namespace
}  // namespace mc
