// window.external as page script meets it: the system's JScript engine calls the object that the
// control's OLE container hands the engine, and the calls reach the control's document host.
#include <gtest/gtest.h>
#include <mshtmhst.h>
#include <wrl/client.h>

#include <string>

#include "BrowserFixture.h"
#include "JScriptRunner.h"
#include "WaitFor.h"

namespace mc::test {
namespace {

using Microsoft::WRL::ComPtr;

// The arguments in call order, one word each: kinds with their values.
std::string Describe(const ScriptArgs& args) {
  std::string text;
  for (size_t i = 0; i < args.Count(); ++i) {
    const ScriptValue& value = *args.FromStart(i);
    if (!text.empty()) text += ' ';
    switch (value.kind) {
      case ScriptKind::kUndefined:
        text += "undefined";
        break;
      case ScriptKind::kNull:
        text += "null";
        break;
      case ScriptKind::kBool:
        text += value.boolean ? "true" : "false";
        break;
      case ScriptKind::kInt32:
        text += "i" + std::to_string(value.integer);
        break;
      case ScriptKind::kReal:
        text += "r" + std::to_string(value.real);
        break;
      case ScriptKind::kString:
        text += "s" + std::to_string(value.text.size()) + ":" + std::string(value.text.begin(), value.text.end());
        break;
      case ScriptKind::kOther:
        text += "other";
        break;
    }
  }
  return text;
}

class ExternalObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!platform.HasDesktop()) GTEST_SKIP() << "no desktop to make windows on (DISPLAY)";
    ASSERT_TRUE(control.CreateControl(Rect{0, 0, 640, 480}, &window, 7, true));
    docHost.external = &external;
    control.SetHostHandler(&docHost);
  }

  // The page's window.external after a navigation that took the host; null when it has none.
  ComPtr<IDispatch> PageExternal() {
    control.Navigate(u"about:blank");
    EXPECT_TRUE(WaitFor([&] { return window.Saw("before", u"about:blank"); }));
    ComPtr<IDocHostUIHandler> handler;
    EXPECT_TRUE(SUCCEEDED(platform.HostOf(control)->ClientSite()->QueryInterface(IID_PPV_ARGS(&handler))));
    ComPtr<IDispatch> object;
    if (handler) handler->GetExternal(&object);
    return object;
  }

  // JScript with the page's window.external as `external`; null when the page has none.
  JScriptRunner* PageScript() {
    const ComPtr<IDispatch> object = PageExternal();
    if (object.Get() == nullptr) return nullptr;
    script_ = std::make_unique<JScriptRunner>(object.Get());
    return script_->Started() ? script_.get() : nullptr;
  }

  EngineOnSimPlatform platform;
  EventWindow window{platform};
  RecordingControl control{platform};
  RecordingExternal external;
  TestDocHost docHost;

 private:
  std::unique_ptr<JScriptRunner> script_;
};

// Script that makes a text of `units` x's in the page.
std::u16string Text(size_t units) {
  const std::string count = std::to_string(units + 1);
  return u"new Array(" + std::u16string(count.begin(), count.end()) + u").join('x')";
}

TEST_F(ExternalObjectTest, CallsReachTheHostWithTheirValuesInCallOrder) {
  JScriptRunner* page = PageScript();
  ASSERT_NE(page, nullptr);
  JScriptRunner& script = *page;
  const std::string text4096 = "s4096:" + std::string(4096, 'x');
  struct Case {
    std::u16string call;
    int32_t id;
    std::string args;
  };
  const Case cases[] = {
      {u"external.JsCallClient(6, 'text')", RecordingExternal::kJsCallClient, "i6 s4:text"},
      {u"external.getGsName('agent')", RecordingExternal::kGetGsName, "s5:agent"},
      {u"external.JsCallClient()", RecordingExternal::kJsCallClient, ""},
      {u"external.JsCallClient(1.5, true, false, null, undefined)", RecordingExternal::kJsCallClient,
       "r1.500000 true false null undefined"},
      // Numbers as the engine types them: whole ones in 32 bits are integers, minus zero too.
      {u"external.JsCallClient(2147483648, -2147483648, -0, 1e300)", RecordingExternal::kJsCallClient,
       "r2147483648.000000 i-2147483648 i0 r" + std::to_string(1e300)},
      // Objects of every sort are never read.
      {u"external.JsCallClient({}, [1], function () {}, new Date(0))", RecordingExternal::kJsCallClient,
       "other other other other"},
      {u"external.JsCallClient('a\\u0000b')", RecordingExternal::kJsCallClient, std::string("s3:a\0b", 6)},
      // The longest text is read; a longer one arrives unread.
      {u"external.JsCallClient(" + Text(4096) + u")", RecordingExternal::kJsCallClient, text4096},
      {u"external.JsCallClient(" + Text(4097) + u", 1)", RecordingExternal::kJsCallClient, "other i1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.call.begin(), c.call.end()).substr(0, 80));
    external.calls.clear();
    EXPECT_EQ(script.Run(c.call), u"ok");
    ASSERT_EQ(external.calls.size(), 1u);
    EXPECT_EQ(external.calls[0].id, c.id);
    EXPECT_EQ(Describe(external.calls[0].args), c.args);
  }
}

TEST_F(ExternalObjectTest, TheMostArgumentsArePassedAndOneMoreIsRefused) {
  JScriptRunner* page = PageScript();
  ASSERT_NE(page, nullptr);
  JScriptRunner& script = *page;
  std::u16string list64;
  for (int i = 0; i < 64; ++i) list64 += i == 0 ? u"0" : u",0";
  EXPECT_EQ(script.Run(u"external.JsCallClient(" + list64 + u")"), u"ok");
  ASSERT_EQ(external.calls.size(), 1u);
  EXPECT_EQ(external.calls[0].args.Count(), 64u);
  external.calls.clear();
  EXPECT_EQ(script.Run(u"external.JsCallClient(" + list64 + u",1)"), u"error");
  EXPECT_TRUE(external.calls.empty());
}

TEST_F(ExternalObjectTest, CallsBeyondTheLimitsNeverReachTheHost) {
  JScriptRunner* page = PageScript();
  ASSERT_NE(page, nullptr);
  JScriptRunner& script = *page;
  // Texts that together pass the most a call may hand over, each too long to be read anyway:
  // measured before anything is copied.
  std::u16string bulky = u"var t = " + Text(17000) + u"; external.JsCallClient(t";
  for (int i = 1; i < 64; ++i) bulky += u", t";
  bulky += u")";
  const std::u16string refused[] = {
      bulky,
      u"external.getNewMsg()",      // a method of the program, but not of this host
      u"external.jscallclient(1)",  // names are matched as script spells them
      u"external.JsCallClient.call(external, 1)",
      u"external[" + Text(300) + u"](1)",
      u"external.JsCallClient = 1",
  };
  for (const std::u16string& call : refused) {
    SCOPED_TRACE(std::string(call.begin(), call.end()).substr(0, 80));
    EXPECT_EQ(script.Run(call), u"error");
  }
  EXPECT_TRUE(external.calls.empty());
}

// Pages test for a method before they call it, may call it through a variable, and get
// undefined back.
TEST_F(ExternalObjectTest, WhatThePageSeesOfAMethod) {
  JScriptRunner* page = PageScript();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Run(u"if (!external.JsCallClient) throw 1; var call = external.JsCallClient; call(5, 'x')"), u"ok");
  EXPECT_EQ(page->Evaluate(u"typeof external.getGsName('agent')"), u"undefined");
  ASSERT_EQ(external.calls.size(), 2u);
  EXPECT_EQ(external.calls[0].id, RecordingExternal::kJsCallClient);
  EXPECT_EQ(Describe(external.calls[0].args), "i5 s1:x");
  EXPECT_EQ(external.calls[1].id, RecordingExternal::kGetGsName);
}

TEST_F(ExternalObjectTest, AHostWithoutExternalGivesThePageNone) {
  docHost.external = nullptr;
  EXPECT_EQ(PageExternal().Get(), nullptr);
}

// A page keeps its window.external as long as it likes; once the control's host or the control
// itself has gone, calls fail in the page and reach nothing.
TEST_F(ExternalObjectTest, CallsAfterTheHostOrControlHasGoneFail) {
  JScriptRunner* page = PageScript();
  ASSERT_NE(page, nullptr);
  JScriptRunner& script = *page;
  control.SetHostHandler(nullptr);
  EXPECT_EQ(script.Run(u"external.JsCallClient(1)"), u"error");
  control.SetHostHandler(&docHost);
  EXPECT_EQ(script.Run(u"external.JsCallClient(2)"), u"ok");
  control.DestroyWindow();
  EXPECT_EQ(script.Run(u"external.JsCallClient(3)"), u"error");
  ASSERT_EQ(external.calls.size(), 1u);
  EXPECT_EQ(Describe(external.calls[0].args), "i2");
}

// The program may end the control from inside the page's call (a command that closes the game):
// the engine, still in the middle of running the page's script, is closed once the call is over.
TEST_F(ExternalObjectTest, ACallThatEndsTheControlClosesTheEngineAfterIt) {
  JScriptRunner* page = PageScript();
  ASSERT_NE(page, nullptr);
  JScriptRunner& script = *page;
  const HWND container = platform.ContainerOf(control);
  ASSERT_NE(GetWindow(container, GW_CHILD), nullptr);
  external.onCall = [&] { control.DestroyWindow(); };
  EXPECT_EQ(script.Run(u"external.JsCallClient(1); external.JsCallClient(2)"), u"error");
  EXPECT_EQ(external.calls.size(), 1u);
  EXPECT_NE(GetWindow(container, GW_CHILD), nullptr);
  EXPECT_TRUE(WaitFor([&] { return GetWindow(container, GW_CHILD) == nullptr; }));
}

}  // namespace
}  // namespace mc::test
