/*
 * Pins down the text rules that turn a tick, a server and a path into a local file name and a URL.
 * The tests are tables of inputs and expected strings, with no disk or network.
 */
#include <gtest/gtest.h>

#include "update/UpdatePaths.h"

namespace mc {
namespace {

TEST(UpdatePaths, TickTextIsSigned) {
  EXPECT_EQ(TickText(0), "0");
  EXPECT_EQ(TickText(2147483647u), "2147483647");
  // 2147483648 is the first value with the top bit set, so as a signed 32-bit number it turns
  // negative.
  EXPECT_EQ(TickText(2147483648u), "-2147483648");
  EXPECT_EQ(TickText(4294967295u), "-1");
}

TEST(UpdatePaths, LocalFilesTakeTheTickAndTheFileName) {
  // Only the text after the last slash or backslash is kept, so steps like ../.. cannot lead out
  // of /run.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/update/version.txt", "/run/123version.txt"},
      {"update\\client.bin", "/run/123client.bin"},
      {"client", "/run/123client"},
      {"/update/", "/run/123"},
      {"/a/../../etc/passwd", "/run/123passwd"},
  };
  for (const auto& [path, local] : cases) EXPECT_EQ(LocalFileOfPath("/run", "123", path), local) << path;
  EXPECT_EQ(LocalFileOfPath("/", "-5", "/v.txt"), "/-5v.txt");
}

TEST(UpdatePaths, UrlsPutTheSchemeInFrontOnlyWhenMissing) {
  struct Case {
    std::string server;
    int32_t port;
    std::string path, url;
  };
  // Nothing is inserted between port and path: 81 and v.txt give :81v.txt.
  const std::vector<Case> cases = {
      {"127.0.0.1", 8080, "/update/version.txt", "http://127.0.0.1:8080/update/version.txt"},
      {"http://upd.example", 80, "/v.txt", "http://upd.example:80/v.txt"},
      {"HTTP://Upd.Example", 81, "v.txt", "HTTP://Upd.Example:81v.txt"},
      // An https server is used as given, so the download is checked against its certificate.
      {"https://upd.example", 443, "/v.txt", "https://upd.example:443/v.txt"},
      {"HTTPS://upd.example", 8443, "/v.txt", "HTTPS://upd.example:8443/v.txt"},
      {"", 80, "/v.txt", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(UrlOfPath(c.server, c.port, c.path), c.url) << c.server;
}

}  // namespace
}  // namespace mc
