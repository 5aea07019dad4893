// HTTP GET with the system's WinHTTP; shared by every backend. The same bounds as elsewhere: a
// connect and a total time-out, a stall time-out, a size bound, redirects to http and https only.
// Certificates are the system's store's to judge: HttpOptions::caFile has no meaning here.
#include "platform/Http.h"

#include <windows.h>

#include <winhttp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "system/win32/WideText.h"

namespace mc {
namespace {

using Clock = std::chrono::steady_clock;

class Internet {
 public:
  explicit Internet(HINTERNET handle) : handle_(handle) {}
  ~Internet() {
    if (handle_ != nullptr) WinHttpCloseHandle(handle_);
  }
  Internet(const Internet&) = delete;
  Internet& operator=(const Internet&) = delete;
  HINTERNET get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  HINTERNET handle_;
};

// Ends a request that runs past its deadline or is cancelled, also while a blocking call waits:
// closing a request's handle from another thread makes the call that waits on it fail at once.
class Watchdog {
 public:
  Watchdog(HINTERNET request, Clock::time_point deadline, const std::atomic<bool>* cancel)
      : request_(request), thread_([this, deadline, cancel] { Watch(deadline, cancel); }) {}
  ~Watchdog() { Stop(); }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;
  // Ends the watch and waits for it; then says whether the watchdog closed the request (which
  // its owner then must not close again). Asked before the watch has ended, the answer could
  // change a moment later.
  bool Stop() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    return fired_.load();
  }

 private:
  void Watch(Clock::time_point deadline, const std::atomic<bool>* cancel) {
    std::unique_lock lock(mutex_);
    for (;;) {
      const bool cancelled = cancel != nullptr && cancel->load();
      if (cancelled || Clock::now() >= deadline) {
        fired_ = true;
        WinHttpCloseHandle(request_);
        return;
      }
      const auto step = std::min<Clock::duration>(deadline - Clock::now(), std::chrono::milliseconds(20));
      if (wake_.wait_for(lock, step, [this] { return done_; })) return;
    }
  }

  HINTERNET request_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::atomic<bool> fired_{false};
  std::thread thread_;
};

int Bounded(long long milliseconds) { return static_cast<int>(std::clamp<long long>(milliseconds, 1, 0x7fffffff)); }

std::optional<std::wstring> Header(HINTERNET request, DWORD which) {
  DWORD size = 0;
  WinHttpQueryHeaders(request, which, WINHTTP_HEADER_NAME_BY_INDEX, nullptr, &size, WINHTTP_NO_HEADER_INDEX);
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) return std::nullopt;
  std::wstring value(size / sizeof(wchar_t), L'\0');
  if (!WinHttpQueryHeaders(request, which, WINHTTP_HEADER_NAME_BY_INDEX, value.data(), &size,
                           WINHTTP_NO_HEADER_INDEX)) {
    return std::nullopt;
  }
  value.resize(size / sizeof(wchar_t));
  return value;
}

// Whether the answer said where its body ends: a Content-Length or a chunked body, whose
// closing chunk WinHTTP requires.
bool BodyIsDelimited(HINTERNET request) {
  if (Header(request, WINHTTP_QUERY_CONTENT_LENGTH)) return true;
  std::optional<std::wstring> encoding = Header(request, WINHTTP_QUERY_TRANSFER_ENCODING);
  if (!encoding) return false;
  CharLowerBuffW(encoding->data(), static_cast<DWORD>(encoding->size()));
  return encoding->find(L"chunked") != std::wstring::npos;
}

std::optional<uint64_t> ContentLength(HINTERNET request) {
  const std::optional<std::wstring> text = Header(request, WINHTTP_QUERY_CONTENT_LENGTH);
  if (!text || text->empty() || text->size() > 19) return std::nullopt;
  uint64_t value = 0;
  for (const wchar_t c : *text) {
    if (c < L'0' || c > L'9') return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - L'0');
  }
  return value;
}

// Sends the request and reads the answer into the receiver.
HttpResult Exchange(HINTERNET request, const HttpOptions& options, HttpReceiver& receiver) {
  DWORD noCookies = WINHTTP_DISABLE_COOKIES;
  WinHttpSetOption(request, WINHTTP_OPTION_DISABLE_FEATURE, &noCookies, sizeof noCookies);
  if (!WinHttpSendRequest(request, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
      !WinHttpReceiveResponse(request, nullptr)) {
    return HttpResult::kFailed;
  }

  DWORD status = 0;
  DWORD size = sizeof status;
  if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX,
                           &status, &size, WINHTTP_NO_HEADER_INDEX)) {
    return HttpResult::kFailed;
  }
  if (options.requireDelimitedBody && !BodyIsDelimited(request)) return HttpResult::kFailed;
  try {
    if (!receiver.OnStatus(static_cast<int>(status))) return HttpResult::kStopped;
  } catch (...) {
    return HttpResult::kFailed;
  }

  // A body that ends before its announced length was cut off on the way.
  const std::optional<uint64_t> length = ContentLength(request);
  uint64_t received = 0;
  std::string buffer(64 * 1024, '\0');
  for (;;) {
    DWORD n = 0;
    if (!WinHttpReadData(request, buffer.data(), static_cast<DWORD>(buffer.size()), &n)) {
      return HttpResult::kFailed;
    }
    if (n == 0) return length && received != *length ? HttpResult::kFailed : HttpResult::kComplete;
    if (n > options.maxBodyBytes - std::min(received, options.maxBodyBytes)) {
      return HttpResult::kFailed;  // over the bound: the request fails, no shortened body is kept
    }
    received += n;
    try {
      if (!receiver.OnBody(std::string_view(buffer.data(), n))) return HttpResult::kStopped;
    } catch (...) {
      return HttpResult::kFailed;
    }
  }
}

}  // namespace

HttpResult HttpGet(std::string_view url, const HttpOptions& options, HttpReceiver& receiver) {
  const std::optional<UrlParts> parts = SplitUrl(url);
  if (!parts) return HttpResult::kBadUrl;
  const auto started = Clock::now();

  Internet session(WinHttpOpen(win32::Wide(options.userAgent).c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                               WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
  if (!session) return HttpResult::kFailed;
  // Redirects go anywhere http or https reach, as a browser's do, at most ten of them.
  DWORD policy = WINHTTP_OPTION_REDIRECT_POLICY_ALWAYS;
  WinHttpSetOption(session.get(), WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof policy);
  DWORD redirects = 10;
  WinHttpSetOption(session.get(), WINHTTP_OPTION_MAX_HTTP_AUTOMATIC_REDIRECTS, &redirects, sizeof redirects);
  const long long total = options.totalTimeoutMs > 0 ? options.totalTimeoutMs : 0x7fffffffLL;
  const long long connect = std::min<long long>(options.connectTimeoutMs > 0 ? options.connectTimeoutMs : total, total);
  const long long receive = std::min<long long>(options.stallTimeoutMs > 0 ? options.stallTimeoutMs : total, total);
  WinHttpSetTimeouts(session.get(), Bounded(connect), Bounded(connect), Bounded(total), Bounded(receive));

  Internet connection(
      WinHttpConnect(session.get(), win32::Wide(parts->host).c_str(), static_cast<INTERNET_PORT>(parts->port), 0));
  if (!connection) return HttpResult::kFailed;
  // The object goes out as the caller wrote it: WinHTTP neither escapes nor unescapes it.
  const DWORD flags = (parts->scheme == "https" ? WINHTTP_FLAG_SECURE : 0) | WINHTTP_FLAG_ESCAPE_DISABLE |
                      WINHTTP_FLAG_ESCAPE_DISABLE_QUERY;
  HINTERNET handle = WinHttpOpenRequest(connection.get(), L"GET", win32::Wide(parts->object).c_str(), nullptr,
                                        WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, flags);
  if (handle == nullptr) return HttpResult::kFailed;
  const auto deadline = options.totalTimeoutMs > 0 ? started + std::chrono::milliseconds(options.totalTimeoutMs)
                                                   : Clock::time_point::max();
  Watchdog watchdog(handle, deadline, options.cancel);
  const HttpResult result = Exchange(handle, options, receiver);
  if (watchdog.Stop()) return HttpResult::kFailed;  // the request was closed under the exchange
  WinHttpCloseHandle(handle);
  return result;
}

}  // namespace mc
