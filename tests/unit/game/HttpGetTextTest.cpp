#include <gtest/gtest.h>

#include "game/HttpText.h"
#include "unit/support/TempDir.h"
#include "unit/support/Wine.h"
#include "unit/update/support/LocalServer.h"

namespace mc {
namespace {

// Binary bytes, zeros included, and longer than any single read.
std::string LongBody() {
  std::string body;
  for (int i = 0; i < 5000; ++i) body += static_cast<char>(i * 7 % 256);
  return body;
}

class HttpGetTextTest : public ::testing::Test {
 protected:
  HttpGetTextTest() {
    auto& routes = server.Routes();
    routes.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(LongBody(), "application/octet-stream");
    });
    routes.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("<html>not here</html>", "text/html");
    });
    routes.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
    routes.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      server.Hold();
      res.set_content("late", "text/plain");
    });
    // Announces 100 bytes, sends 10 and drops the connection.
    routes.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(100, "text/plain", [](size_t offset, size_t, httplib::DataSink& sink) {
        if (offset > 0) return false;
        sink.write("0123456789", 10);
        return true;
      });
    });
    routes.Get("/cookie", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("Set-Cookie", "session=abc; Path=/");
      res.set_content("{}", "application/json");
    });
    server.Start();
  }

  static HttpOptions Quick() {
    HttpOptions options = AccountRequestOptions();
    options.totalTimeoutMs = 500;
    return options;
  }

  test::LocalServer server;
};

TEST_F(HttpGetTextTest, TakesTheBodyOnlyFromAWhole200Answer) {
  struct Case {
    std::string url;
    std::string body;
  };
  const std::vector<Case> cases = {
      {server.Url("/ok"), LongBody()},    {server.Url("/moved"), LongBody()},  // redirects are followed to the answer
      {server.Url("/missing"), ""},       {server.Url("/slow"), ""},           // past the time-out
      {server.Url("/cut"), ""},  // the connection broke off inside the body
      {"http://127.0.0.1:1/refused", ""},
  };
  for (const Case& c : cases) {
    // WinHTTP under Wine keeps no time-out on an answer that never comes: left to Windows.
    if (test::RunsUnderWine() && c.url == server.Url("/slow")) continue;
    std::string body;
    std::string error;
    EXPECT_EQ(HttpGetText(c.url, body, error, Quick()), kHttpTextRequested) << c.url;
    EXPECT_EQ(body, c.body) << c.url;
    EXPECT_EQ(error, "") << c.url;
  }
}

TEST_F(HttpGetTextTest, AnAnswerOverTheSizeBoundIsNoAnswer) {
  HttpOptions options = Quick();
  options.maxBodyBytes = 4999;
  std::string body, error;
  EXPECT_EQ(HttpGetText(server.Url("/ok"), body, error, options), kHttpTextRequested);
  EXPECT_EQ(body, "");
  options.maxBodyBytes = 5000;
  EXPECT_EQ(HttpGetText(server.Url("/ok"), body, error, options), kHttpTextRequested);
  EXPECT_EQ(body, LongBody());
}

TEST_F(HttpGetTextTest, AUrlThatCannotBeSplitIsReportedWithTheUrl) {
  std::string body = "kept";
  std::string error;
  EXPECT_EQ(HttpGetText("127.0.0.1/acct?x=1", body, error), kHttpTextBadUrl);
  EXPECT_EQ(error, "url parse error:127.0.0.1/acct?x=1");
  EXPECT_EQ(body, "kept");
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(HttpGetTextTest, EachCallIsAPlainRequestOfItsOwn) {
  std::string body, error;
  HttpGetText(server.Url("/cookie"), body, error, Quick());
  HttpGetText(server.Url("/cookie"), body, error, Quick());
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_FALSE(requests[1].hasCookie) << requests[1].cookie;  // no cookie carried over
  EXPECT_FALSE(requests[0].hasUserAgent) << requests[0].userAgent;
  EXPECT_EQ(body, "{}{}");  // appended, as the callers expect
}

// A certificate of the test's own: the Windows build trusts the system's store only.
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
TEST(HttpGetTextSecure, HttpsWorksWithCertificateChecks) {
  test::TempDir dir;
  test::WriteSelfSignedCertificate(dir / "cert.pem", dir / "key.pem");
  test::LocalServer server(dir / "cert.pem", dir / "key.pem");
  server.Routes().Get("/acct", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("{\"errno\":0}", "application/json");
  });
  server.Start();

  // The certificate is not one the system trusts: the request fails as any broken request does.
  std::string body, error;
  EXPECT_EQ(HttpGetText(server.Url("/acct?type=4"), body, error), kHttpTextRequested);
  EXPECT_EQ(body, "");

  HttpOptions trusting = AccountRequestOptions();
  trusting.caFile = dir / "cert.pem";
  EXPECT_EQ(HttpGetText(server.Url("/acct?type=4"), body, error, trusting), kHttpTextRequested);
  EXPECT_EQ(body, "{\"errno\":0}");
  EXPECT_EQ(server.Requests().size(), 1u);  // the untrusted attempt never got as far as a request
}
#endif

}  // namespace
}  // namespace mc
