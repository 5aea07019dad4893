/*
 * Follows a signed account request from its parts to the wire: the login values, type and key are
 * joined into a text, its MD5 becomes the sign parameter, and the URL is fetched. Values go into
 * the URL without percent-encoding, and the tests compare it byte for byte. The expected
 * signatures are fixed digests in the URL test and are recomputed with Md5Hex in the fetch tests,
 * so the digest test supports the latter.
 */
#include <gtest/gtest.h>

#include "game/SignedRequest.h"
#include "platform/Md5.h"
#include "skin/Configuration.h"
#include "unit/update/support/LocalServer.h"
#include "unit/update/support/RequestLineRecorder.h"

namespace mc {
namespace {

TEST(Md5Hex, MatchesTheReferenceDigests) {
  // RFC 1321, appendix A.5.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& [text, digest] : cases) EXPECT_EQ(Md5Hex(text), digest) << text;
}

TEST(SignedRequestUrl, SignsTheValuesAndKeepsThemAsTheyAre) {
  struct Case {
    AccountLogin login;
    std::string type, key, signed_, url;
  };
  // The signed text is platform, gkey, skey and type with nothing between them, then '#' and the
  // key: "p1", "g1", "s1" and "4" with key "K" give "p1g1s14#K". The key enters the digest but
  // never appears in the URL.
  const std::vector<Case> cases = {
      {{"p1", "g1", "s1"},
       "4",
       "K",
       "p1g1s14#K",
       "http://acct/?platform=p1&gkey=g1&skey=s1&type=4&sign=f054094c01f43bd96b4f9ee92c9e52c5"},
      // Empty login state: every field is still there; an empty key still signs.
      {{"", "", ""}, "4", "", "4#", "http://acct/?platform=&gkey=&skey=&type=4&sign=bad818ccedbc4eee1a5be43d87e6d4c1"},
      {{"p", "g&1", "s 1"},
       "1,2,3,4,5",
       "key",
       "pg&1s 11,2,3,4,5#key",
       "http://acct/?platform=p&gkey=g&1&skey=s 1&type=1,2,3,4,5&sign=4f9fbd1e46444b5eb9269eafde43fa48"},
      // A login value counts up to its first zero byte.
      {{std::string("p\0x", 3), "g", std::string("s\0", 2)},
       "4",
       "k",
       "pgs4#k",
       "http://acct/?platform=p&gkey=g&skey=s&type=4&sign=37dd38ee24dbbf6d355c1d2bf71be880"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SignatureText(c.login, c.type, c.key), c.signed_);
    // The '&' in "g&1" and the space in "s 1" must stay as they are, since encoding them would
    // change the URL the service receives.
    EXPECT_EQ(SignedRequestUrl("http://acct/", c.key, c.login, c.type), c.url);
  }
}

// A configured account service and the login state as the login flow leaves it.
struct SignedAccount {
  explicit SignedAccount(const std::string& loginUrl) {
    config.loginUrl = loginUrl;
    // Serves as the signing key, so the expected digests below are built from this field rather
    // than from a copy of its value.
    config.loginMd5 = "0123456789abcdef0123456789abcdef";
  }
  int Fetch(const std::string& type, std::string& body, std::string& error) const {
    return FetchSignedRequest(config, login, type, body, error);
  }
  Configuration config;
  AccountLogin login;
};

TEST(FetchSignedRequest, TheServiceSeesTheSignedQueryAndItsAnswerComesBack) {
  test::LocalServer server;
  server.Routes().Get("/acct/api.php", [](const httplib::Request& req, httplib::Response& res) {
    // A raw '&' splits gkey into "g" and a stray parameter when the server parses the query, but
    // type comes later and is still found, so the two answers can be told apart.
    res.set_content(req.get_param_value("type") == "4" ? "{\"errno\":0,\"data\":{\"server_name\":\"s1\"}}" : "{}",
                    "application/json");
  });
  server.Start();
  SignedAccount s(server.Url("/acct/api.php"));
  s.login.platform = "p1";
  s.login.gkey = "g&1";
  s.login.skey = "s1";

  std::string body, error;
  EXPECT_EQ(s.Fetch("4", body, error), kHttpTextRequested);
  EXPECT_EQ(body, "{\"errno\":0,\"data\":{\"server_name\":\"s1\"}}");
  EXPECT_EQ(error, "");
  // Answers are appended to the body, so it has to be emptied before the second call for the
  // comparison with "{}" to hold.
  body.clear();
  EXPECT_EQ(s.Fetch("1,2,3,4,5", body, error), kHttpTextRequested);
  EXPECT_EQ(body, "{}");

  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  const std::string key = s.config.loginMd5;
  // Compares the target as received rather than the parsed parameters, which would hide both the
  // order and the missing encoding.
  EXPECT_EQ(requests[0].target, "/acct/api.php?platform=p1&gkey=g&1&skey=s1&type=4&sign=" + Md5Hex("p1g&1s14#" + key));
  EXPECT_EQ(requests[1].target,
            "/acct/api.php?platform=p1&gkey=g&1&skey=s1&type=1,2,3,4,5&sign=" + Md5Hex("p1g&1s11,2,3,4,5#" + key));
}

TEST(FetchSignedRequest, SpacesAndHighBytesGoOutUnencoded) {
  // The recorder keeps the request line as raw text, which matters here because spaces inside the
  // target break the usual three-part form of that line.
  test::RequestLineRecorder recorder;
  SignedAccount s("http://127.0.0.1:" + std::to_string(recorder.Port()) + "/acct");
  s.login.platform = "a b";
  s.login.gkey = "\xb0\xa1";  // GBK bytes, as the login state holds them
  // Already looks encoded: it must neither be decoded to "A" nor have its '%' escaped once more.
  s.login.skey = "%41+";

  std::string body, error;
  EXPECT_EQ(s.Fetch("4", body, error), kHttpTextRequested);
  EXPECT_EQ(body, "recorded");
  // The signature covers the same raw bytes that go into the URL, GBK bytes included, with no
  // conversion to UTF-8 in between.
  const std::string sign = Md5Hex("a b\xb0\xa1%41+4#" + s.config.loginMd5);
  EXPECT_EQ(recorder.Lines(), std::vector<std::string>{
                                  "GET /acct?platform=a b&gkey=\xb0\xa1&skey=%41+&type=4&sign=" + sign + " HTTP/1.1"});
}

TEST(FetchSignedRequest, ABaseUrlThatCannotBeSplitGivesTheParseError) {
  // There is no scheme to split off, so the call ends with the parse error. The message carries
  // the complete signed URL, with the empty login fields in place, not just the configured base.
  SignedAccount s("acct.example/api");
  std::string body, error;
  EXPECT_EQ(s.Fetch("4", body, error), kHttpTextBadUrl);
  EXPECT_EQ(error,
            "url parse error:acct.example/api?platform=&gkey=&skey=&type=4&sign=" + Md5Hex("4#" + s.config.loginMd5));
  EXPECT_EQ(body, "");
}

}  // namespace
}  // namespace mc
