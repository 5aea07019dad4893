/*
 * Drives browser controls through a simulated web view and checks both directions of the bridge:
 * navigation events going out to the hosting window, and script calls coming in to an external
 * object. The tests play the page's part by firing events on the peer that the platform holds for
 * a control, then read what the host window or the recording object has collected. A control must
 * have been created before its peer is asked for, and script calls get through only after an
 * external object is set and a page has been navigated to.
 */
#include <gtest/gtest.h>

#include <memory>

#include "WebTestSupport.h"
#include "backends/sim/SimBrowserPeer.h"
#include "backends/sim/SimPlatform.h"
#include "platform/Codepage.h"
#include "web/ScriptMethods.h"
#include "web/WebBrowserEx.h"

namespace mc {
namespace {

using test::HostWindow;
using test::RecordingCall;
using Seen = HostWindow::Seen;

class BridgeTest : public ::testing::Test {
 protected:
  // A browser brought up as the hosting windows do: blank page, host behaviour, external object
  // (unless null), the page, silent mode.
  std::unique_ptr<CWebBrowserEx> BringUp(int id, Dispatch* external, const std::string& url) {
    // Navigate only records a request with the simulated view, so the two FireNavigation calls at
    // the end complete the blank page and then the real one. By then the host behaviour and
    // external object are in place, so the page sees both. The URL is given in GBK bytes and must
    // be converted before it is fired, as the peer works in UTF-16.
    auto browser = std::make_unique<CWebBrowserEx>(platform);
    EXPECT_TRUE(browser->CreateControl(Rect{0, 0, 640, 480}, &host, id, true));
    browser->Navigate("about:blank");
    EXPECT_TRUE(browser->EnableHostUI());
    if (external != nullptr) browser->SetExternal(external);
    browser->Navigate(url);
    browser->SetSilent(true);
    SimBrowserPeer& page = Page(*browser);
    EXPECT_TRUE(page.FireNavigation(u"about:blank"));
    EXPECT_TRUE(page.FireNavigation(GbkToUtf16(url)));
    return browser;
  }
  // Works only for a control that has been created and still exists, since the peer pointer is
  // dereferenced at once.
  SimBrowserPeer& Page(const BrowserControl& control) { return *platform.BrowserPeerOf(control); }

  // Declared before the host because the host is built from it. Members are destroyed in reverse
  // order, so the host's window is gone before the platform is.
  SimPlatform platform;
  HostWindow host{platform};
};

TEST_F(BridgeTest, EventsReachTheHostingWindowByControlId) {
  auto login = std::make_unique<CWebBrowserEx>(platform);
  auto second = std::make_unique<CWebBrowserEx>(platform);
  ASSERT_TRUE(login->CreateControl(Rect{0, 0, 100, 100}, &host, 150, false));
  ASSERT_TRUE(second->CreateControl(Rect{0, 0, 100, 100}, &host, 151, false));
  // The control created second fires first, so the expected order can come only from the events
  // themselves and not from the order of creation.
  ASSERT_TRUE(Page(*second).FireNavigation(u"http://127.0.0.1/b"));
  ASSERT_TRUE(Page(*login).FireNavigation(u"http://127.0.0.1/a"));
  EXPECT_EQ(host.seen, (std::vector<Seen>{{"before", 151, u"http://127.0.0.1/b"},
                                          {"navigated", 151, u"http://127.0.0.1/b"},
                                          {"document", 151, u"http://127.0.0.1/b"},
                                          {"before", 150, u"http://127.0.0.1/a"},
                                          {"navigated", 150, u"http://127.0.0.1/a"},
                                          {"document", 150, u"http://127.0.0.1/a"}}));
  // The host can stop a navigation of the page or of any frame before it happens.
  host.cancelUrl = u"http://127.0.0.1/frame";
  // The return value tells whether the navigation may go on: false for the URL the host cancels,
  // true for another one on the same control.
  EXPECT_FALSE(Page(*login).FireBeforeNavigate(u"http://127.0.0.1/frame"));
  EXPECT_TRUE(Page(*login).FireBeforeNavigate(u"http://127.0.0.1/other"));
}

TEST_F(BridgeTest, OperationsReachTheWebView) {
  auto browser = BringUp(170, nullptr, "http://127.0.0.1/\xD3\xCE\xCF\xB7?a=1");  // GBK for 游戏
  SimBrowserPeer& page = Page(*browser);
  EXPECT_EQ(page.Navigations(), (std::vector<std::u16string>{u"about:blank", u"http://127.0.0.1/游戏?a=1"}));
  EXPECT_TRUE(page.Silent());
  browser->Refresh();
  EXPECT_EQ(page.RefreshCount(), 1);
  // The rectangle holds edges, not a size: 305 - 5 gives the width 300 and 206 - 6 the height 200.
  browser->MoveWindow(Rect{5, 6, 305, 206});
  EXPECT_EQ(page.Width(), 300);
  EXPECT_EQ(page.Height(), 200);
  ASSERT_NE(browser->GetDocument(), nullptr);
  EXPECT_EQ(browser->GetDocument()->url, u"http://127.0.0.1/游戏?a=1");
}

TEST_F(BridgeTest, ScriptCallsReachInvokeWithTheirKindsLastArgumentFirst) {
  // Declared before the browser, so it is destroyed after the browser that was given its address.
  RecordingCall object(kGameDialogMethods);
  auto browser = BringUp(170, &object, "http://127.0.0.1/game");
  SimBrowserPeer& page = Page(*browser);
  EXPECT_EQ(page.CurrentHost().externalNames, std::vector<std::u16string>{u"JsCallClient"});

  // One argument of each kind, with two numbers: 7 is whole and arrives as an integer, 1.5 arrives
  // as a real.
  ASSERT_EQ(page.FireScriptCall(u"JsCallClient", {ScriptValue::Number(7), ScriptValue::String(u"{\"platform\":\"p\"}"),
                                                  ScriptValue::Number(1.5), ScriptValue::Bool(true),
                                                  ScriptValue::Null(), ScriptValue::Undefined(), ScriptValue::Other()}),
            ScriptCallOutcome::kInvoked);
  ASSERT_EQ(page.FireScriptCall(u"JsCallClient", {}), ScriptCallOutcome::kInvoked);
  ASSERT_EQ(object.calls.size(), 2u);
  EXPECT_EQ(object.calls[0].id, kJsCallClientId);
  const ScriptArgs& args = object.calls[0].args;
  // Must stop the test on a mismatch, because the loop below indexes a table of seven kinds by
  // this count.
  ASSERT_EQ(args.Count(), 7u);
  const ScriptKind reversed[] = {ScriptKind::kOther, ScriptKind::kUndefined, ScriptKind::kNull, ScriptKind::kBool,
                                 ScriptKind::kReal,  ScriptKind::kString,    ScriptKind::kInt32};
  for (size_t i = 0; i < args.Count(); ++i) EXPECT_EQ(args[i].kind, reversed[i]) << i;
  // With seven arguments stored backwards, FromStart(0) is args[6] and FromStart(2) is args[4],
  // while FromEnd(i) is args[i] itself. An index equal to the count gives null from either end.
  EXPECT_EQ(args.FromStart(0)->integer, 7);
  EXPECT_EQ(args.FromStart(1)->text, u"{\"platform\":\"p\"}");
  EXPECT_EQ(args.FromStart(2)->real, 1.5);
  EXPECT_EQ(args.FromEnd(3)->boolean, true);
  EXPECT_EQ(args.FromEnd(0), &args[0]);
  EXPECT_EQ(args.FromStart(7), nullptr);
  EXPECT_EQ(args.FromEnd(7), nullptr);
  EXPECT_EQ(object.calls[1].args.Count(), 0u);
}

TEST_F(BridgeTest, NamesOutsideTheTableFailAndReachNothing) {
  RecordingCall object(kGameChatMethods);
  auto browser = BringUp(170, &object, "http://127.0.0.1/chat");
  SimBrowserPeer& page = Page(*browser);
  // Differs from the table's getGsName only in letter case, which is enough to make it unknown.
  EXPECT_EQ(page.FireScriptCall(u"getgsname", {ScriptValue::String(u"x")}), ScriptCallOutcome::kUnknownName);
  EXPECT_EQ(page.FireScriptCall(u"JsCallClient", {ScriptValue::Number(1)}), ScriptCallOutcome::kUnknownName);
  // A page can also post to the bridge's channel itself, past its window.external.
  EXPECT_EQ(Page(*browser).PostScriptMessage(u"getgsname", {ScriptValue::String(u"x")}),
            ScriptCallOutcome::kUnknownName);
  EXPECT_TRUE(object.calls.empty());
  // A known name still gets through after the refusals, so a failed call does not disable the
  // bridge.
  EXPECT_EQ(page.FireScriptCall(u"getNewMsg", {}), ScriptCallOutcome::kInvoked);
  ASSERT_EQ(object.calls.size(), 1u);
  EXPECT_EQ(object.calls[0].id, kGetNewMsgId);
}

TEST_F(BridgeTest, AHostWithoutExternalObjectGivesThePageNone) {
  auto browser = BringUp(150, nullptr, "http://127.0.0.1/login");
  SimBrowserPeer& page = Page(*browser);
  // Being hosted and having an external object are separate: the host behaviour is on, yet a call
  // by any name ends in kNoExternal before a method table matters.
  EXPECT_TRUE(page.CurrentHost().hosted);
  EXPECT_FALSE(page.CurrentHost().hasExternal);
  EXPECT_EQ(page.FireScriptCall(u"JsCallClient", {}), ScriptCallOutcome::kNoExternal);
  EXPECT_EQ(Page(*browser).PostScriptMessage(u"JsCallClient", {}), ScriptCallOutcome::kNoExternal);
}

TEST_F(BridgeTest, WhatAPageHandsOverIsBounded) {
  RecordingCall object(kGameDialogMethods);
  auto browser = BringUp(170, &object, "http://127.0.0.1/game");
  // One argument over the limit refuses the whole call, and so does a name one unit too long or an
  // empty name. None of them reaches Invoke.
  EXPECT_EQ(Page(*browser).PostScriptMessage(u"JsCallClient", std::vector<ScriptValue>(kMaxScriptArguments + 1)),
            ScriptCallOutcome::kRejected);
  EXPECT_EQ(Page(*browser).PostScriptMessage(std::u16string(kMaxScriptNameUnits + 1, u'J'), {}),
            ScriptCallOutcome::kRejected);
  EXPECT_EQ(Page(*browser).PostScriptMessage(u"", {}), ScriptCallOutcome::kRejected);
  EXPECT_TRUE(object.calls.empty());

  // Exactly the limit is still accepted, which pins the boundary from the other side.
  ASSERT_EQ(Page(*browser).PostScriptMessage(u"JsCallClient", std::vector<ScriptValue>(kMaxScriptArguments)),
            ScriptCallOutcome::kInvoked);
  // An over-long text does not refuse the call. A text of exactly the limit stays a string, while
  // one unit more arrives as kOther, so the argument count and positions are kept.
  ASSERT_EQ(Page(*browser).PostScriptMessage(u"JsCallClient",
                                             {ScriptValue::String(std::u16string(kMaxScriptTextUnits, u'x')),
                                              ScriptValue::String(std::u16string(kMaxScriptTextUnits + 1, u'x'))}),
            ScriptCallOutcome::kInvoked);
  ASSERT_EQ(object.calls.size(), 2u);
  EXPECT_EQ(object.calls[0].args.Count(), kMaxScriptArguments);
  EXPECT_EQ(object.calls[1].args.FromStart(0)->kind, ScriptKind::kString);
  EXPECT_EQ(object.calls[1].args.FromStart(1)->kind, ScriptKind::kOther);
}

TEST_F(BridgeTest, AHostThatDestroysTheBrowserInAnEventEndsItThere) {
  RecordingCall object(kGameDialogMethods);
  auto browser = BringUp(150, &object, "http://127.0.0.1/login");
  // Destroys the browser while its own event is still being delivered. The host records the event
  // before running this callback, so the entry is there to check afterwards.
  host.onBefore = [&](const BrowserEvent&) { browser.reset(); };
  // The navigation reports failure, and neither the navigated nor the document event follows: the
  // last entry seen is still the "before" one.
  EXPECT_FALSE(Page(*browser).FireNavigation(u"http://127.0.0.1/game"));
  EXPECT_EQ(browser, nullptr);
  EXPECT_EQ(host.seen.back(), (Seen{"before", 150, u"http://127.0.0.1/game"}));
}

}  // namespace
}  // namespace mc
