// The WebBrowser control in a control's window: its place, its navigation events and the host
// it asks about each document. Wine runs the control without an HTML engine: navigations start
// and fail, but no document ever arrives, so the engine's later events are fired here through
// the control's own event connection, as the engine fires them.
#include <exdispid.h>
#include <gtest/gtest.h>
#include <mshtmhst.h>
#include <wrl/client.h>

#include "BrowserFixture.h"
#include "WaitFor.h"
#include "backends/win32/browser/ExternalDispatch.h"
#include "backends/win32/browser/ProcessAudio.h"
#include "backends/win32/browser/Win32BrowserPeer.h"

namespace mc::test {
namespace {

using Microsoft::WRL::ComPtr;

// Nothing listens on port 9 of this machine: the engine's navigation there fails.
constexpr char16_t kUnreachable[] = u"http://127.0.0.1:9/game";
constexpr char16_t kOtherUnreachable[] = u"http://127.0.0.1:9/other";

class WebBrowserHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!platform.HasDesktop()) GTEST_SKIP() << "no desktop to make windows on (DISPLAY)";
    ASSERT_TRUE(control.CreateControl(Rect{0, 0, 640, 480}, &window, 7, true));
    host = platform.HostOf(control);
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(SUCCEEDED(host->ClientSite()->QueryInterface(IID_PPV_ARGS(&uiHandler))));
  }

  DWORD HostInfoFlags() {
    DOCHOSTUIINFO info{};
    info.cbSize = sizeof info;
    EXPECT_EQ(uiHandler->GetHostInfo(&info), S_OK);
    return info.dwFlags;
  }

  // The engine's event `id` with `args` in declaration order, through the control's connection.
  void Fire(DISPID id, std::vector<VARIANT> args) {
    std::reverse(args.begin(), args.end());
    DISPPARAMS params{args.data(), nullptr, static_cast<UINT>(args.size()), 0};
    host->EventsSink()->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
  }
  static VARIANT Frame(IDispatch* frame) {
    VARIANT v;
    V_VT(&v) = VT_DISPATCH;
    V_DISPATCH(&v) = frame;
    return v;
  }
  // An argument as the engine passes most: a VARIANT by reference, kept until the test ends.
  VARIANT ByReference(VARIANT value) {
    held.push_back(std::make_unique<VARIANT>(value));
    VARIANT v;
    V_VT(&v) = VT_BYREF | VT_VARIANT;
    V_VARIANTREF(&v) = held.back().get();
    return v;
  }
  VARIANT Url(const wchar_t* url) {
    VARIANT text;
    V_VT(&text) = VT_BSTR;
    V_BSTR(&text) = SysAllocString(url);
    return ByReference(text);
  }
  VARIANT Long(LONG number) {
    VARIANT value;
    V_VT(&value) = VT_I4;
    V_I4(&value) = number;
    return ByReference(value);
  }
  static VARIANT Flag(VARIANT_BOOL* flag) {
    VARIANT v;
    V_VT(&v) = VT_BYREF | VT_BOOL;
    V_BOOLREF(&v) = flag;
    return v;
  }
  void TearDown() override {
    for (auto& value : held) VariantClear(value.get());
  }

  EngineOnSimPlatform platform;
  EventWindow window{platform};
  RecordingControl control{platform};
  WebBrowserHost* host = nullptr;
  ComPtr<IDocHostUIHandler> uiHandler;
  TestDocHost docHost;
  std::vector<std::unique_ptr<VARIANT>> held;
};

TEST_F(WebBrowserHostTest, TheEngineFillsTheControlsWindowAndFollowsItsSize) {
  const HWND container = platform.ContainerOf(control);
  const HWND engine = GetWindow(container, GW_CHILD);
  ASSERT_NE(engine, nullptr);
  RECT rect{};
  GetClientRect(engine, &rect);
  EXPECT_EQ(rect.right - rect.left, 640);
  EXPECT_EQ(rect.bottom - rect.top, 480);
  control.MoveWindow(Rect{0, 0, 320, 200});
  GetClientRect(engine, &rect);
  EXPECT_EQ(rect.right - rect.left, 320);
  EXPECT_EQ(rect.bottom - rect.top, 200);
}

// What Wine's control does: the control hears of each navigation before it starts, and of its
// failure when the address cannot be reached; a navigation it cancels never starts.
TEST_F(WebBrowserHostTest, NavigationsAskTheControlFirstAndACancelStopsThem) {
  EXPECT_EQ(control.GetDocument(), nullptr);
  control.Navigate(kUnreachable);
  EXPECT_TRUE(window.Saw("before", kUnreachable));  // before Navigate returns, as the engine asks
  ASSERT_TRUE(WaitFor([&] { return !control.failedLoads.empty(); }));
  EXPECT_EQ(window.seen, (std::vector<EventWindow::Seen>{{"before", kUnreachable}}));
  EXPECT_EQ(control.failedLoads, std::vector<std::u16string>{kUnreachable});

  window.seen.clear();
  control.failedLoads.clear();
  window.cancelUrl = kUnreachable;
  control.Navigate(kUnreachable);
  control.Navigate(kOtherUnreachable);
  // The second one's failure comes after anything the first could have done.
  ASSERT_TRUE(WaitFor([&] { return !control.failedLoads.empty(); }));
  EXPECT_EQ(window.seen, (std::vector<EventWindow::Seen>{{"before", kUnreachable}, {"before", kOtherUnreachable}}));
  EXPECT_EQ(control.failedLoads, std::vector<std::u16string>{kOtherUnreachable});
}

// The document host is asked when a navigation goes ahead, for the document it brings: the
// engine asks the container about that document later, and a cancelled navigation changes
// nothing.
TEST_F(WebBrowserHostTest, EachDocumentGetsTheHostOfItsNavigation) {
  EXPECT_EQ(HostInfoFlags(), 0u);
  docHost.hostFlags = kHostNoBorder | kHostNoScrollBars;
  control.SetHostHandler(&docHost);
  EXPECT_EQ(HostInfoFlags(), 0u);

  control.Navigate(u"about:blank");
  ASSERT_TRUE(WaitFor([&] { return window.Saw("before", u"about:blank"); }));
  const DWORD hosted = DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_NO3DOUTERBORDER | DOCHOSTUIFLAG_SCROLL_NO;
  EXPECT_EQ(HostInfoFlags(), hosted);

  docHost.hostFlags = kHostNoBorder;
  window.cancelUrl = kUnreachable;
  control.Navigate(kUnreachable);
  ASSERT_TRUE(WaitFor([&] { return window.Saw("before", kUnreachable); }));
  EXPECT_EQ(HostInfoFlags(), hosted);
}

TEST_F(WebBrowserHostTest, TheContextMenuIsTheDocumentHostsToDealWith) {
  POINT at{10, 10};
  // Without a host the engine shows its own.
  EXPECT_EQ(uiHandler->ShowContextMenu(0, &at, nullptr, nullptr), S_FALSE);
  control.SetHostHandler(&docHost);
  EXPECT_EQ(uiHandler->ShowContextMenu(0, &at, nullptr, nullptr), S_OK);
  docHost.handlesMenu = false;
  EXPECT_EQ(uiHandler->ShowContextMenu(0, &at, nullptr, nullptr), S_FALSE);
  EXPECT_EQ(docHost.menusAsked, 2);
}

// The events Wine's control never reaches without an HTML engine: only the top frame's make
// the page's document and its ends; failures are what could not be loaded, not a server's
// error status; the page's new windows are refused.
TEST_F(WebBrowserHostTest, EngineEventsOfThePageAndItsFrames) {
  ComPtr<IDispatch> top;
  ASSERT_TRUE(SUCCEEDED(host->Browser()->QueryInterface(IID_PPV_ARGS(&top))));
  ComPtr<ExternalDispatch> frame;
  frame.Attach(ExternalDispatch::Make({}, nullptr));  // any object but the control's own

  Fire(DISPID_NAVIGATECOMPLETE2, {Frame(frame.Get()), Url(L"http://game.example/frame")});
  Fire(DISPID_DOCUMENTCOMPLETE, {Frame(frame.Get()), Url(L"http://game.example/frame")});
  EXPECT_TRUE(window.seen.empty());
  EXPECT_EQ(control.GetDocument(), nullptr);

  Fire(DISPID_NAVIGATECOMPLETE2, {Frame(top.Get()), Url(L"http://game.example/")});
  Fire(DISPID_DOCUMENTCOMPLETE, {Frame(top.Get()), Url(L"http://game.example/")});
  EXPECT_EQ(window.seen, (std::vector<EventWindow::Seen>{{"navigated", u"http://game.example/"},
                                                         {"document", u"http://game.example/"}}));
  ASSERT_NE(control.GetDocument(), nullptr);
  EXPECT_EQ(control.GetDocument()->url, u"http://game.example/");

  struct ErrorCase {
    IDispatch* frame;
    LONG status;
    bool failed;
  };
  const ErrorCase errors[] = {
      {top.Get(), static_cast<LONG>(INET_E_RESOURCE_NOT_FOUND), true},
      {top.Get(), 404, false},
      {top.Get(), static_cast<LONG>(E_ABORT), false},
      {frame.Get(), static_cast<LONG>(INET_E_RESOURCE_NOT_FOUND), false},
  };
  for (const ErrorCase& error : errors) {
    SCOPED_TRACE(error.status);
    control.failedLoads.clear();
    VARIANT_BOOL cancel = VARIANT_FALSE;
    VARIANT name;
    VariantInit(&name);
    Fire(DISPID_NAVIGATEERROR,
         {Frame(error.frame), Url(L"http://game.example/"), name, Long(error.status), Flag(&cancel)});
    EXPECT_EQ(control.failedLoads.size(), error.failed ? 1u : 0u);
    // The engine's own error page is left out where the control had its say.
    EXPECT_EQ(cancel, error.failed ? VARIANT_TRUE : VARIANT_FALSE);
  }

  // A page's new windows would open outside the program.
  VARIANT_BOOL refused = VARIANT_FALSE;
  VARIANT none;
  VariantInit(&none);
  Fire(DISPID_NEWWINDOW3, {none, Flag(&refused), Long(0), Url(L"http://game.example/"), Url(L"http://ads.example/")});
  EXPECT_EQ(refused, VARIANT_TRUE);
  refused = VARIANT_FALSE;
  Fire(DISPID_NEWWINDOW2, {none, Flag(&refused)});
  EXPECT_EQ(refused, VARIANT_TRUE);

  // The page's script closes its window: the control keeps its view and hears the page ended.
  VARIANT_BOOL keep = VARIANT_FALSE;
  VARIANT child;
  V_VT(&child) = VT_BOOL;
  V_BOOL(&child) = VARIANT_FALSE;
  Fire(DISPID_WINDOWCLOSING, {child, Flag(&keep)});
  EXPECT_EQ(keep, VARIANT_TRUE);
  EXPECT_EQ(control.endedPages, std::vector<std::u16string>{u"http://game.example/"});
}

// The thread's message loop offers the page's keys to the engine that holds the window they
// are for, and to no engine that has gone.
TEST_F(WebBrowserHostTest, KeysGoToTheEngineHoldingTheirWindow) {
  const HWND engine = GetWindow(platform.ContainerOf(control), GW_CHILD);
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(WebBrowserHost::Holding(engine), host);
  EXPECT_EQ(WebBrowserHost::Holding(GetDesktopWindow()), nullptr);
  MSG key{engine, WM_KEYDOWN, VK_TAB, 0, 0, {}};
  TranslateWin32BrowserKey(key);  // Wine's engine takes no key: what it does is Windows' to show
  control.DestroyWindow();
  EXPECT_EQ(WebBrowserHost::Holding(engine), nullptr);
  EXPECT_FALSE(TranslateWin32BrowserKey(key));
}

// The control has no sound of its own to silence: the process's is, while any control is muted.
TEST_F(WebBrowserHostTest, TheProcessStaysSilentWhileAnyControlIsMuted) {
  RecordingControl chat(platform);
  ASSERT_TRUE(chat.CreateControl(Rect{0, 0, 100, 100}, &window, 8, true));
  control.SetMuted(true);
  control.SetMuted(true);
  chat.SetMuted(true);
  control.SetMuted(false);
  EXPECT_TRUE(ProcessAudioHeldMuted());
  chat.DestroyWindow();
  EXPECT_FALSE(ProcessAudioHeldMuted());
}

// The program's own page stands in without the control hearing of it, even where the blank page
// it is written into cannot be had (Wine without its HTML engine; were that failure reported, the
// control would ask for its error page again, without end); the control's next navigation is its
// own again.
TEST_F(WebBrowserHostTest, AnErrorPageFiresNoEvents) {
  control.ShowErrorPage("<p>no connection</p>", kUnreachable);
  control.Navigate(kOtherUnreachable);
  ASSERT_TRUE(WaitFor([&] { return !control.failedLoads.empty(); }));
  EXPECT_EQ(window.seen, (std::vector<EventWindow::Seen>{{"before", kOtherUnreachable}}));
  EXPECT_EQ(control.failedLoads, std::vector<std::u16string>{kOtherUnreachable});
}

}  // namespace
}  // namespace mc::test
