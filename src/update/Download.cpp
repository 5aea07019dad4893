#include "update/Download.h"

#include <fstream>

#include "platform/Files.h"

namespace mc {
namespace {

constexpr size_t kPieceBytes = 1023;

class FileReceiver : public HttpReceiver {
 public:
  explicit FileReceiver(const std::string& path) : path_(path) {}

  bool OnStatus(int status) override {
    file_.open(path_, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!file_) {
      creationFailed_ = true;
      return false;
    }
    return status >= 200 && status <= 299;
  }

  bool OnBody(std::string_view bytes) override {
    for (size_t at = 0; at < bytes.size(); at += kPieceBytes) {
      const std::string_view piece = bytes.substr(at, kPieceBytes);
      file_.write(piece.data(), static_cast<std::streamsize>(piece.size()));
      if (!file_) return false;
    }
    return true;
  }

  // Closes the file if it was opened; false when its last bytes could not be written.
  bool Close() {
    if (!file_.is_open()) return true;
    file_.close();
    return !file_.fail();
  }

  // Whether the local file was to be made but could not be: whatever has that name is not ours.
  bool CreationFailed() const { return creationFailed_; }

 private:
  const std::string& path_;
  std::ofstream file_;
  bool creationFailed_ = false;
};

class MemoryReceiver : public HttpReceiver {
 public:
  bool OnStatus(int status) override { return status >= 200 && status <= 299; }
  bool OnBody(std::string_view bytes) override {
    body.append(bytes);
    return true;
  }
  std::string body;
};

HttpOptions DownloadOptions(const std::string& userAgent, const std::atomic<bool>* cancel, uint64_t maxBytes) {
  HttpOptions options;
  options.userAgent = userAgent;
  options.connectTimeoutMs = 10000;
  options.totalTimeoutMs = 0;
  options.stallTimeoutMs = 30000;
  options.maxBodyBytes = maxBytes;
  options.cancel = cancel;
  options.requireDelimitedBody = true;
  return options;
}

}  // namespace

HttpOptions VersionFileDownloadOptions(const std::string& userAgent, const std::atomic<bool>* cancel) {
  return DownloadOptions(userAgent, cancel, 1u << 20);
}

HttpOptions ExecutableDownloadOptions(const std::string& userAgent, const std::atomic<bool>* cancel) {
  return DownloadOptions(userAgent, cancel, 512u << 20);
}

bool Download(const DownloadJob& job, const HttpOptions& options) {
  FileReceiver receiver(job.localPath);
  const HttpResult result = HttpGet(job.url, options, receiver);
  const bool closed = receiver.Close();
  if (result == HttpResult::kComplete && closed) return true;
  // A failed download leaves no file of its name, neither its own nor one left by an earlier
  // check; only what stood in the way of creating it is not touched.
  if (!receiver.CreationFailed() && PathHasAttributes(job.localPath)) RemoveFile(job.localPath);
  return false;
}

std::optional<std::string> Fetch(const std::string& url, const HttpOptions& options) {
  MemoryReceiver receiver;
  if (HttpGet(url, options, receiver) != HttpResult::kComplete) return std::nullopt;
  return std::move(receiver.body);
}

}  // namespace mc
