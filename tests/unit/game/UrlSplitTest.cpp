/*
 * Checks SplitUrl with two tables: addresses that must split into scheme, host, port and object,
 * and strings that must give no result at all. Each failure prints the address concerned, since
 * the loops share their expectations.
 */
#include <gtest/gtest.h>

#include "platform/Http.h"

namespace mc {
namespace {

TEST(SplitUrl, SplitsAsABrowserDoesAndKeepsTheQueryByteForByte) {
  struct Case {
    std::string url;
    std::string scheme, host;
    int port;
    std::string object;
  };
  const std::vector<Case> cases = {
      {"http://example.com/acct/login.php?a=1", "http", "example.com", 80, "/acct/login.php?a=1"},
      {"HTTPS://Example.com/x", "https", "Example.com", 443, "/x"},
      {"http://127.0.0.1:8080", "http", "127.0.0.1", 8080, "/"},
      {"http://h?type=1,2,3,4,5&v=a b", "http", "h", 80, "/?type=1,2,3,4,5&v=a b"},
      {"http://h/p?x=%41+%zz&y=\xb0\xa1", "http", "h", 80, "/p?x=%41+%zz&y=\xb0\xa1"},
      {"http://user:secret@h:81/p", "http", "h", 81, "/p"},
      {"http://[::1]:9000/p", "http", "::1", 9000, "/p"},
      {"http://h:/p", "http", "h", 80, "/p"},
  };
  for (const Case& c : cases) {
    const std::optional<UrlParts> parts = SplitUrl(c.url);
    // Stops the test here, because the lines below dereference the optional.
    ASSERT_TRUE(parts.has_value()) << c.url;
    EXPECT_EQ(parts->scheme, c.scheme) << c.url;
    EXPECT_EQ(parts->host, c.host) << c.url;
    EXPECT_EQ(parts->port, c.port) << c.url;
    EXPECT_EQ(parts->object, c.object) << c.url;
  }
}

TEST(SplitUrl, RefusesWhatCannotBeRequested) {
  // Ports 0 and 65536 lie just outside 1 to 65535. The explicit length 12 keeps the NUL and the b
  // after it.
  for (const std::string& url :
       std::vector<std::string>{"", "example.com/acct", "ftp://example.com/f", "file:///etc/passwd", "http://",
                                "http:///path", "http://h:0/", "http://h:65536/", "http://h:8o/", "http://[::1/",
                                "http://h/a\r\nX-Injected: 1", std::string("http://h/a\0b", 12)}) {
    EXPECT_FALSE(SplitUrl(url).has_value()) << url;
  }
}

}  // namespace
}  // namespace mc
