#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mc {

// A URL split the way a browser splits it before it connects. The object (path and query) is
// kept as written, neither encoded nor decoded, so the server sees the bytes the caller built.
struct UrlParts {
  std::string scheme;  // "http" or "https", in lower case
  std::string host;
  int port = 0;        // the URL's own port, else the scheme's default
  std::string object;  // path and query; "/" when the URL names no path
};

// Nothing when the URL has no http or https scheme, no host, a port that is not a number from
// 1 to 65535, or a control byte, which could not travel in a request line.
std::optional<UrlParts> SplitUrl(std::string_view url);

// How one GET may behave. The defaults suit a request the user interface waits for.
struct HttpOptions {
  std::string userAgent;                      // empty: the request carries no User-Agent header
  long connectTimeoutMs = 10000;              // connecting, name lookup included
  long totalTimeoutMs = 30000;                // the whole request; 0: no bound
  long stallTimeoutMs = 0;                    // abort when nothing arrives for this long; 0: no bound
  uint64_t maxBodyBytes = 4u << 20;           // a longer answer body fails the request
  std::string caFile;                         // PEM certificates trusted instead of the system's (tests)
  const std::atomic<bool>* cancel = nullptr;  // set from another thread to fail the request
  // Fail an answer whose body has neither an announced length nor a closing chunk: it ends only
  // where the connection ended, so a body cut off on the way cannot be told from a whole one.
  bool requireDelimitedBody = false;
};

// Receives one answer while it arrives.
class HttpReceiver {
 public:
  virtual ~HttpReceiver() = default;
  // The final answer's status code (redirects already followed), once, before any byte of its
  // body. Returning false ends the request.
  virtual bool OnStatus(int status) = 0;
  // The next bytes of the body. Returning false ends the request.
  virtual bool OnBody(std::string_view bytes) = 0;
};

enum class HttpResult {
  kComplete,  // the answer was read to its end
  kBadUrl,    // SplitUrl refused the URL; nothing was sent
  kFailed,    // connecting, sending, a time-out, the size bound or reading failed
  kStopped,   // the receiver ended the request
};

// One plain GET of `url`: a connection of its own, no cache, no cookies, redirects to http and
// https followed. Blocks the calling thread; safe to call from several threads at once.
HttpResult HttpGet(std::string_view url, const HttpOptions& options, HttpReceiver& receiver);

}  // namespace mc
