// HTTP GET with libcurl (loaded on first use, system/Network.h); shared by every backend.
#include "platform/Http.h"

#include <algorithm>
#include <cctype>

#include "system/posix/Curl.h"

#include "system/AsciiCase.h"

namespace mc {
namespace {

// The URL curl is given: the split parts put back together, so that what reaches the server is
// exactly the host, port and object that SplitUrl found.
std::string Rebuild(const UrlParts& parts) {
  const bool literalV6 = parts.host.find(':') != std::string::npos;
  // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) about the inserts that
  // "text" + std::string makes.
  std::string url = parts.scheme;
  url.append("://");
  if (literalV6)
    url.append("[").append(parts.host).append("]");
  else
    url.append(parts.host);
  url.append(":").append(std::to_string(parts.port));
  url.append(parts.object);
  return url;
}

// One transfer's state, shared with curl's callbacks. Callbacks from C must not throw.
class Transfer {
 public:
  Transfer(const CurlFunctions& api, CURL* curl, const HttpOptions& options, HttpReceiver& receiver)
      : api_(api), curl_(curl), options_(options), receiver_(receiver) {}

  // Hands the receiver the status once; false when the request is to end.
  bool DeliverStatus() {
    if (statusGiven_) return !stopped_;
    statusGiven_ = true;
    long code = 0;
    if (api_.easyGetinfo(curl_, CURLINFO_RESPONSE_CODE, &code) != CURLE_OK) {
      failed_ = true;
      return false;
    }
    try {
      stopped_ = !receiver_.OnStatus(static_cast<int>(code));
    } catch (...) {
      failed_ = true;
      return false;
    }
    return !stopped_;
  }

  size_t Write(const char* data, size_t size) {
    if (size == 0) return 0;
    if (!DeliverStatus()) return 0;
    if (size > options_.maxBodyBytes - std::min(received_, options_.maxBodyBytes)) {
      failed_ = true;  // over the bound: the request fails, no shortened body is kept
      return 0;
    }
    received_ += size;
    try {
      if (!receiver_.OnBody(std::string_view(data, size))) {
        stopped_ = true;
        return 0;
      }
    } catch (...) {
      failed_ = true;
      return 0;
    }
    return size;
  }

  bool Cancelled() const { return options_.cancel != nullptr && options_.cancel->load(); }
  bool Stopped() const { return stopped_ && !failed_; }
  bool Failed() const { return failed_; }

 private:
  const CurlFunctions& api_;
  CURL* curl_;
  const HttpOptions& options_;
  HttpReceiver& receiver_;
  uint64_t received_ = 0;
  bool statusGiven_ = false;
  bool stopped_ = false;
  bool failed_ = false;
};

size_t OnWrite(char* data, size_t size, size_t count, void* user) {
  return static_cast<Transfer*>(user)->Write(data, size * count);
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->Cancelled() ? 1 : 0;
}

void Configure(const CurlFunctions& api, CURL* curl, CURLU* url, const HttpOptions& options, Transfer& transfer) {
  api.easySetopt(curl, CURLOPT_CURLU, url);
  api.easySetopt(curl, CURLOPT_HTTPGET, 1L);
  api.easySetopt(curl, CURLOPT_NOSIGNAL, 1L);  // time-outs without SIGALRM: we run on several threads
  api.easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  api.easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  api.easySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  api.easySetopt(curl, CURLOPT_MAXREDIRS, 10L);
  api.easySetopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  api.easySetopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options.caFile.empty()) api.easySetopt(curl, CURLOPT_CAINFO, options.caFile.c_str());
  if (!options.userAgent.empty()) api.easySetopt(curl, CURLOPT_USERAGENT, options.userAgent.c_str());
  api.easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
  api.easySetopt(curl, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
  if (options.stallTimeoutMs > 0) {
    api.easySetopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    api.easySetopt(curl, CURLOPT_LOW_SPEED_TIME, std::max(1L, (options.stallTimeoutMs + 999) / 1000));
  }
  api.easySetopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
  api.easySetopt(curl, CURLOPT_WRITEFUNCTION, OnWrite);
  api.easySetopt(curl, CURLOPT_WRITEDATA, &transfer);
  api.easySetopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  api.easySetopt(curl, CURLOPT_XFERINFODATA, &transfer);
  api.easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
}

// Whether the answer just read said where its body ends: a Content-Length, a chunked body (whose
// closing chunk curl requires), or HTTP/2 and later, whose streams end explicitly.
bool BodyWasDelimited(const CurlFunctions& api, CURL* curl) {
  curl_off_t length = -1;
  if (api.easyGetinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0) return true;
  long version = 0;
  if (api.easyGetinfo(curl, CURLINFO_HTTP_VERSION, &version) == CURLE_OK && version >= CURL_HTTP_VERSION_2_0) {
    return true;
  }
  curl_header* encoding = nullptr;
  if (api.easyHeader(curl, "Transfer-Encoding", 0, CURLH_HEADER, -1, &encoding) != CURLHE_OK) return false;
  return AsciiLower(encoding->value).find("chunked") != std::string::npos;
}

}  // namespace

HttpResult HttpGet(std::string_view url, const HttpOptions& options, HttpReceiver& receiver) {
  const std::optional<UrlParts> parts = SplitUrl(url);
  if (!parts) return HttpResult::kBadUrl;
  const CurlFunctions* stack = NetworkStack();
  if (stack == nullptr) return HttpResult::kFailed;
  const CurlFunctions& api = *stack;

  // Spaces and other bytes of the query stay as they are; the path keeps its dot segments.
  CURLU* curlUrl = api.url();
  if (curlUrl == nullptr) return HttpResult::kFailed;
  if (api.urlSet(curlUrl, CURLUPART_URL, Rebuild(*parts).c_str(), CURLU_ALLOW_SPACE | CURLU_PATH_AS_IS) != CURLUE_OK) {
    api.urlCleanup(curlUrl);
    return HttpResult::kBadUrl;
  }
  CURL* curl = api.easyInit();
  if (curl == nullptr) {
    api.urlCleanup(curlUrl);
    return HttpResult::kFailed;
  }
  Transfer transfer(api, curl, options, receiver);
  Configure(api, curl, curlUrl, options, transfer);
  CURLcode code = api.easyPerform(curl);
  // An answer without a body calls no write callback: its status still reaches the receiver.
  if (code == CURLE_OK) transfer.DeliverStatus();
  if (code == CURLE_OK && options.requireDelimitedBody && !transfer.Stopped() && !BodyWasDelimited(api, curl)) {
    code = CURLE_PARTIAL_FILE;
  }
  api.easyCleanup(curl);
  api.urlCleanup(curlUrl);

  if (transfer.Failed()) return HttpResult::kFailed;
  if (transfer.Stopped()) return HttpResult::kStopped;
  return code == CURLE_OK ? HttpResult::kComplete : HttpResult::kFailed;
}

}  // namespace mc
