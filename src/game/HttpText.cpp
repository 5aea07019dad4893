#include "game/HttpText.h"

namespace mc {
namespace {

// Keeps the body of a 200 answer; reading stops at once for any other status.
class TextReceiver : public HttpReceiver {
 public:
  bool OnStatus(int status) override {
    accepted_ = status == 200;
    return accepted_;
  }
  bool OnBody(std::string_view bytes) override {
    text_.append(bytes);
    return true;
  }
  bool Accepted() const { return accepted_; }
  const std::string& Text() const { return text_; }

 private:
  bool accepted_ = false;
  std::string text_;
};

}  // namespace

HttpOptions AccountRequestOptions() {
  HttpOptions options;
  options.connectTimeoutMs = 10000;
  options.totalTimeoutMs = 30000;
  options.maxBodyBytes = 4u << 20;
  return options;
}

int HttpGetText(const std::string& url, std::string& body, std::string& error, const HttpOptions& options) {
  TextReceiver receiver;
  const HttpResult result = HttpGet(url, options, receiver);
  if (result == HttpResult::kBadUrl) {
    error = "url parse error:" + url;
    return kHttpTextBadUrl;
  }
  // Only a whole answer counts: a body cut short by a failure is no answer.
  if (result == HttpResult::kComplete && receiver.Accepted()) body += receiver.Text();
  return kHttpTextRequested;
}

}  // namespace mc
