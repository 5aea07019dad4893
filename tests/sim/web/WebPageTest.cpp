/*
 * Checks how a page object takes over a browser's document and what error text it keeps. A null
 * document and one that is not HTML both fail, but with different effects on the document already
 * held.
 */
#include <gtest/gtest.h>

#include <memory>

#include "WebTestSupport.h"
#include "backends/sim/SimBrowserPeer.h"
#include "backends/sim/SimPlatform.h"
#include "web/WebBrowserEx.h"
#include "web/WebPage.h"

namespace mc {
namespace {

TEST(WebPage, AttachDocumentKeepsHtmlDocumentsAndNamesAMissingOne) {
  CWebPage page;
  EXPECT_EQ(page.ErrorText(), "");
  auto html = std::make_shared<const BrowserDocument>(BrowserDocument{u"http://127.0.0.1/", "text/html"});
  EXPECT_TRUE(page.AttachDocument(html));
  EXPECT_EQ(page.Document(), html);
  EXPECT_EQ(page.ErrorText(), "");

  EXPECT_FALSE(page.AttachDocument(nullptr));
  EXPECT_EQ(page.ErrorText(), "JSCall Error:\nNULL pointer");
  EXPECT_EQ(page.Document(), html);  // kept

  // Another failure with null still leaves the HTML document in place, whereas the image that
  // follows clears it and sets no error text of its own.
  page.AttachDocument(nullptr);
  auto image = std::make_shared<const BrowserDocument>(BrowserDocument{u"http://127.0.0.1/a.png", "image/png"});
  EXPECT_FALSE(page.AttachDocument(image));
  EXPECT_EQ(page.Document(), nullptr);
  EXPECT_EQ(page.ErrorText(), "JSCall Error:\nNULL pointer");  // unchanged
}

TEST(WebPage, TakesWhateverDocumentTheBrowserHoldsAtThatMoment) {
  SimPlatform platform;
  test::HostWindow host(platform);
  CWebBrowserEx browser(platform);
  ASSERT_TRUE(browser.CreateControl(Rect{0, 0, 100, 100}, &host, 170, true));
  browser.Navigate("http://127.0.0.1/game");
  CWebPage before;
  EXPECT_FALSE(before.AttachDocument(browser.GetDocument()));  // nothing has arrived yet
  EXPECT_EQ(before.ErrorText(), "JSCall Error:\nNULL pointer");

  // Completes a different address from the one requested, which proves that the page takes the
  // document present now and not the one asked for.
  platform.BrowserPeerOf(browser)->FireNavigateComplete(u"about:blank");
  CWebPage after;
  EXPECT_TRUE(after.AttachDocument(browser.GetDocument()));
  EXPECT_EQ(after.Document()->url, u"about:blank");
}

}  // namespace
}  // namespace mc
