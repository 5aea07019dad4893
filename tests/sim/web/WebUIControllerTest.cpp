/*
 * Checks the controller that stands between a browser control and its hosting: it listens to the
 * browser's events and serves as the document host. A connected controller installs itself as host
 * handler again whenever a navigation completes, and that is how later documents come to be
 * hosted. The tests follow the handler pointer, the connection cookie and the reference count
 * through connecting, moving to another browser, disconnecting and destruction.
 */
#include <gtest/gtest.h>

#include <memory>

#include "WebTestSupport.h"
#include "backends/sim/SimBrowserPeer.h"
#include "backends/sim/SimPlatform.h"
#include "web/ScriptMethods.h"
#include "web/WebBrowserEx.h"

namespace mc {
namespace {

using test::HostWindow;
using test::RecordingCall;

class ControllerTest : public ::testing::Test {
 protected:
  std::unique_ptr<CWebBrowserEx> MakeBrowser(int id) {
    auto browser = std::make_unique<CWebBrowserEx>(platform);
    EXPECT_TRUE(browser->CreateControl(Rect{10, 20, 410, 320}, &host, id, true));
    return browser;
  }
  SimBrowserPeer& Peer(const BrowserControl& control) { return *platform.BrowserPeerOf(control); }

  // Must precede the host, which is constructed from it and has to be destroyed first.
  SimPlatform platform;
  HostWindow host{platform};
};

TEST_F(ControllerTest, StartsWithBorderAndScrollBarsAndNoExternal) {
  CWebUIController controller;
  EXPECT_EQ(controller.RefCount(), 0);
  EXPECT_TRUE(controller.BorderOption());
  EXPECT_TRUE(controller.ScrollBarOption());
  EXPECT_EQ(controller.ConnectedBrowser(), nullptr);
  // A bit set beforehand shows that GetHostInfo keeps the caller's flags. With border and scroll
  // bars both on, it adds nothing.
  unsigned flags = 0x10;
  EXPECT_EQ(controller.GetHostInfo(&flags), Status::kOk);
  EXPECT_EQ(flags, 0x10u);
  // Only a recognisable non-null address, never dereferenced. It shows that a failing GetExternal
  // does not write to the output.
  Dispatch* out = reinterpret_cast<Dispatch*>(&flags);
  EXPECT_EQ(controller.GetExternal(&out), Status::kNotImplemented);
  EXPECT_EQ(out, reinterpret_cast<Dispatch*>(&flags));  // left as it was
}

TEST_F(ControllerTest, QueryInterfaceGivesTheEventSinkOrTheDocumentHost) {
  CWebUIController controller;
  struct Case {
    InterfaceId id;
    // The controller has two bases that each lead to Unknown, so the cast decides which of the two
    // addresses is meant. Plain kUnknown gives the document host side, while kDispatch gives the
    // event sink.
    Unknown* expected;
  } cases[] = {{InterfaceId::kBrowserEventSink, static_cast<BrowserEventSink*>(&controller)},
               {InterfaceId::kDispatch, static_cast<BrowserEventSink*>(&controller)},
               {InterfaceId::kDocHostHandler, static_cast<DocHostHandler*>(&controller)},
               {InterfaceId::kUnknown, static_cast<DocHostHandler*>(&controller)}};
  for (const Case& c : cases) {
    Unknown* out = nullptr;
    EXPECT_EQ(controller.QueryInterface(c.id, &out), Status::kOk);
    EXPECT_EQ(out, c.expected);
  }
  // A new controller starts at 0 and each of the four queries added one reference, so four
  // releases bring it back to 0.
  EXPECT_EQ(controller.RefCount(), 4);
  for (long left = 3; left >= 0; --left) EXPECT_EQ(controller.Release(), left);
}

TEST_F(ControllerTest, EnableHostUIHostsEveryLaterDocument) {
  auto browser = MakeBrowser(170);
  SimBrowserPeer& page = Peer(*browser);
  // This document arrives before hosting is enabled, so it is unhosted and its context menu is
  // allowed. It is the contrast for the documents below.
  ASSERT_TRUE(page.FireNavigation(u"about:blank"));
  EXPECT_FALSE(page.CurrentHost().hosted);
  EXPECT_TRUE(page.FireContextMenu());

  ASSERT_TRUE(browser->EnableHostUI());
  CWebUIController& controller = browser->Controller();
  EXPECT_FALSE(controller.BorderOption());
  EXPECT_FALSE(controller.ScrollBarOption());
  EXPECT_EQ(controller.ConnectedBrowser(), browser.get());
  EXPECT_NE(controller.Cookie(), 0u);
  EXPECT_EQ(browser->HostHandler(), static_cast<DocHostHandler*>(&controller));
  EXPECT_EQ(controller.RefCount(), 2);  // held by the event connection and as document host
  unsigned flags = 0x1;
  controller.GetHostInfo(&flags);
  // The two flags are added to the 0x1 already there, because EnableHostUI switched off both the
  // border and the scroll bars.
  EXPECT_EQ(flags, 0x1u | kHostNoBorder | kHostNoScrollBars);

  // Two documents in a row, since hosting has to be renewed for each one and not just for the
  // first.
  for (const char16_t* url : {u"http://127.0.0.1/login", u"http://127.0.0.1/next"}) {
    ASSERT_TRUE(page.FireNavigation(url));
    EXPECT_TRUE(page.CurrentHost().hosted) << std::u16string(url).size();
    EXPECT_TRUE(page.CurrentHost().NoScrollBars());
    EXPECT_FALSE(page.FireContextMenu());
  }
  EXPECT_EQ(controller.RefCount(), 2);  // installing again takes no further reference
}

TEST_F(ControllerTest, EnableHostUIFailsWithoutAControl) {
  CWebBrowserEx neverCreated(platform);
  EXPECT_FALSE(neverCreated.EnableHostUI());
  // The first browser never tried to create a control and this one tries and fails. Both must
  // refuse EnableHostUI, and the refusal must leave the options and the connection as they were.
  platform.SetBrowserCreationFails(true);
  CWebBrowserEx failed(platform);
  EXPECT_FALSE(failed.CreateControl(Rect{0, 0, 10, 10}, &host, 150, false));
  EXPECT_FALSE(failed.IsCreated());
  EXPECT_FALSE(failed.EnableHostUI());
  EXPECT_TRUE(failed.Controller().BorderOption());
  EXPECT_TRUE(failed.Controller().ScrollBarOption());
  EXPECT_EQ(failed.Controller().ConnectedBrowser(), nullptr);
}

TEST_F(ControllerTest, CompletedNavigationInstallsOnTheFrameAndNeedsOne) {
  auto browser = MakeBrowser(170);
  auto other = MakeBrowser(171);
  ASSERT_TRUE(browser->EnableHostUI());
  CWebUIController& controller = browser->Controller();

  // Takes the handler away by hand, so its return can only come from the completed navigation.
  browser->SetHostHandler(nullptr);
  Peer(*browser).FireNavigateComplete(u"http://127.0.0.1/page");
  EXPECT_EQ(browser->HostHandler(), static_cast<DocHostHandler*>(&controller));

  // The event names no frame to install on, so it is refused as an invalid argument.
  EXPECT_EQ(controller.OnNavigateComplete2(BrowserEvent{170, nullptr, u"x"}), Status::kInvalidArgument);
  // Other events leave documents alone; a completed navigation installs on its own frame.
  bool cancel = false;
  EXPECT_EQ(controller.OnBeforeNavigate2(BrowserEvent{171, other.get(), u"x"}, cancel), Status::kOk);
  EXPECT_EQ(controller.OnDocumentComplete(BrowserEvent{171, other.get(), u"x"}), Status::kOk);
  EXPECT_EQ(other->HostHandler(), nullptr);
  // The controller is connected to the first browser, yet it installs on the second because the
  // event names that one as its frame.
  EXPECT_EQ(controller.OnNavigateComplete2(BrowserEvent{171, other.get(), u"x"}), Status::kOk);
  EXPECT_EQ(other->HostHandler(), static_cast<DocHostHandler*>(&controller));
  // Takes back the handler, which belongs to the first browser's controller, before either browser
  // is destroyed.
  other->SetHostHandler(nullptr);
}

TEST_F(ControllerTest, ConnectingElsewhereEndsTheEarlierConnection) {
  auto first = MakeBrowser(150);
  auto second = MakeBrowser(151);
  // Declared after both browsers, so it is destroyed while they still exist.
  CWebUIController controller;
  ASSERT_EQ(controller.ConnectBrowser(first.get()), Status::kOk);
  ASSERT_EQ(controller.ConnectBrowser(second.get()), Status::kOk);
  EXPECT_EQ(first->HostHandler(), nullptr);
  EXPECT_EQ(second->HostHandler(), static_cast<DocHostHandler*>(&controller));
  // One reference for the event connection and one as document host, both now held by the second
  // browser. Anything above 2 would mean that the first had kept its own.
  EXPECT_EQ(controller.RefCount(), 2);
  // No longer listening to the first: its completed navigations install nothing.
  ASSERT_TRUE(Peer(*first).FireNavigation(u"http://127.0.0.1/a"));
  EXPECT_EQ(first->HostHandler(), nullptr);

  // Connecting to null is the way to disconnect: it succeeds, clears the cookie and the handler,
  // and gives back both references.
  EXPECT_EQ(controller.ConnectBrowser(nullptr), Status::kOk);
  EXPECT_EQ(controller.Cookie(), 0u);
  EXPECT_EQ(second->HostHandler(), nullptr);
  EXPECT_EQ(controller.RefCount(), 0);
}

TEST_F(ControllerTest, ADestroyedWrapperLeavesNoPointerBehind) {
  auto survivor = MakeBrowser(151);
  auto wrapper = MakeBrowser(150);
  // The controller lives inside one wrapper but is connected to another browser, so destroying its
  // owner must undo a connection on an object that lives on.
  ASSERT_EQ(wrapper->Controller().ConnectBrowser(survivor.get()), Status::kOk);
  wrapper.reset();
  EXPECT_EQ(survivor->HostHandler(), nullptr);
  // Events of the survivor reach nobody that has gone (the sanitizers would see it).
  EXPECT_TRUE(Peer(*survivor).FireNavigation(u"http://127.0.0.1/after"));
  // The menu is allowed again, as for a browser that was never hosted.
  EXPECT_TRUE(Peer(*survivor).FireContextMenu());
}

TEST_F(ControllerTest, GetExternalHandsTheObjectWithoutAReference) {
  auto browser = MakeBrowser(170);
  RecordingCall object(kGameDialogMethods);
  browser->SetExternal(&object);
  Dispatch* out = nullptr;
  EXPECT_EQ(browser->Controller().GetExternal(&out), Status::kOk);
  EXPECT_EQ(out, static_cast<Dispatch*>(&object));
  // Still the initial single reference: the caller only borrows the pointer and must not release
  // it.
  EXPECT_EQ(object.RefCount(), 1);
}

}  // namespace
}  // namespace mc
