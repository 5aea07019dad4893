#include <gtest/gtest.h>

#include "platform/Files.h"
#include "unit/support/TempDir.h"
#include "unit/update/support/LocalServer.h"
#include "update/Download.h"

namespace mc {
namespace {

std::string ProgramBytes() {
  std::string bytes =
      "\x7f"
      "ELF";
  for (int i = 0; i < 70000; ++i) bytes += static_cast<char>(i * 13 % 256);
  return bytes;
}

class DownloadTest : public ::testing::Test {
 protected:
  DownloadTest() {
    auto& routes = server.Routes();
    routes.Get("/client", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(ProgramBytes(), "application/octet-stream");
    });
    routes.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/client"); });
    routes.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("<html>not found</html>", "text/html");
    });
    // The whole body, but no length and no chunks: it ends only where the connection ends.
    routes.Get("/unframed", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
        if (offset == 0) return sink.write(ProgramBytes().data(), ProgramBytes().size());
        sink.done();
        return true;
      });
    });
    routes.Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
        if (offset == 0) return sink.write(ProgramBytes().data(), ProgramBytes().size());
        sink.done();
        return true;
      });
    });
    routes.Get("/chunked-cut", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
        if (offset > 0) return false;
        return sink.write(ProgramBytes().data(), 3000);
      });
    });
    routes.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(100000, "application/octet-stream", [](size_t offset, size_t, httplib::DataSink& sink) {
        if (offset > 0) return false;
        sink.write(std::string(3000, 'x').data(), 3000);
        return true;
      });
    });
    // One answer per connection, so an answer without length or chunks ends when it is sent.
    routes.set_keep_alive_max_count(1);
    server.Start();
  }

  HttpOptions Options(const std::string& userAgent = "client") const {
    HttpOptions options = ExecutableDownloadOptions(userAgent, nullptr);
    options.totalTimeoutMs = 5000;
    return options;
  }

  test::TempDir dir;
  test::LocalServer server;
};

TEST_F(DownloadTest, AChunkedBodyEndsWithItsClosingChunk) {
  const DownloadJob job{server.Url("/chunked"), dir / "123client"};
  ASSERT_TRUE(Download(job, Options()));
  EXPECT_EQ(ReadWholeFile(job.localPath), ProgramBytes());
}

TEST_F(DownloadTest, WritesTheBodyAndSendsTheProgramsName) {
  const DownloadJob job{server.Url("/moved"), dir / "123client"};
  ASSERT_TRUE(Download(job, Options("傲视天地")));
  EXPECT_EQ(ReadWholeFile(job.localPath), ProgramBytes());
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].userAgent, "傲视天地");
}

TEST_F(DownloadTest, ARefusedAnswerLeavesNoFile) {
  const DownloadJob job{server.Url("/missing"), dir / "123version.txt"};
  EXPECT_FALSE(Download(job, Options()));
  EXPECT_FALSE(PathHasAttributes(job.localPath));
}

TEST_F(DownloadTest, AnAnswerThatDidNotArriveWholeDeletesTheLocalFile) {
  HttpOptions bounded = Options();
  bounded.maxBodyBytes = 1000;
  std::atomic<bool> cancelled{true};
  HttpOptions cancelling = Options();
  cancelling.cancel = &cancelled;
  const std::vector<std::pair<std::string, HttpOptions>> cases = {
      {server.Url("/cut"), Options()},  // broken off inside the body
#ifndef _WIN32
      // WinHTTP (Wine's at least) ends a chunked body at the connection's end without saying
      // whether the closing chunk came; there the version check of the new program refuses it.
      {server.Url("/chunked-cut"), Options()},  // broken off before the closing chunk
#endif
      {server.Url("/unframed"), Options()},      // whole or not, nothing says so
      {"http://127.0.0.1:1/client", Options()},  // refused
      {"", Options()},                           // no address at all
      {server.Url("/client"), bounded},          // larger than a download may be
      {server.Url("/client"), cancelling},       // the program is ending
  };
  for (const auto& [url, options] : cases) {
    const DownloadJob job{url, dir.Write("123client", "left from before")};
    EXPECT_FALSE(Download(job, options)) << url;
    EXPECT_FALSE(PathHasAttributes(job.localPath)) << url;
  }
}

TEST_F(DownloadTest, AFileThatCannotBeCreatedFails) {
  const DownloadJob job{server.Url("/client"), dir / "no-such-folder/123client"};
  EXPECT_FALSE(Download(job, Options()));
  EXPECT_FALSE(PathHasAttributes(job.localPath));
}

// A certificate of the test's own: the Windows build trusts the system's store only.
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
TEST(DownloadSecure, HttpsDownloadsAreCheckedAgainstTheCertificate) {
  test::TempDir dir;
  test::WriteSelfSignedCertificate(dir / "cert.pem", dir / "key.pem");
  test::LocalServer server(dir / "cert.pem", dir / "key.pem");
  server.Routes().Get("/client", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(ProgramBytes(), "application/octet-stream");
  });
  server.Start();
  const DownloadJob job{server.Url("/client"), dir / "1client"};

  EXPECT_FALSE(Download(job, ExecutableDownloadOptions("client", nullptr)));
  EXPECT_FALSE(PathHasAttributes(job.localPath));

  HttpOptions trusting = ExecutableDownloadOptions("client", nullptr);
  trusting.caFile = dir / "cert.pem";
  ASSERT_TRUE(Download(job, trusting));
  EXPECT_EQ(ReadWholeFile(job.localPath), ProgramBytes());
}
#endif

}  // namespace
}  // namespace mc
