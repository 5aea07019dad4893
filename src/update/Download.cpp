#include "update/Download.h"

#include <fstream>

#include "platform/Files.h"

namespace mc {
namespace {

constexpr size_t kPieceBytes = 1023;

enum class Fault { kNone, kNotCreated, kStatus, kWrite };

class FileReceiver : public HttpReceiver {
 public:
  explicit FileReceiver(const std::string& path) : path_(path) {}

  bool OnStatus(int status) override {
    file_.open(path_, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!file_) {
      fault_ = Fault::kNotCreated;
      return false;
    }
    if (status < 200 || status > 299) {
      fault_ = Fault::kStatus;
      return false;
    }
    return true;
  }

  bool OnBody(std::string_view bytes) override {
    for (size_t at = 0; at < bytes.size(); at += kPieceBytes) {
      const std::string_view piece = bytes.substr(at, kPieceBytes);
      file_.write(piece.data(), static_cast<std::streamsize>(piece.size()));
      if (!file_) {
        fault_ = Fault::kWrite;
        return false;
      }
    }
    return true;
  }

  // Closes the file if it was opened; false when its last bytes could not be written.
  bool Close() {
    if (!file_.is_open()) return true;
    file_.close();
    return !file_.fail();
  }

  Fault GetFault() const { return fault_; }

 private:
  const std::string& path_;
  std::ofstream file_;
  Fault fault_ = Fault::kNone;
};

HttpOptions DownloadOptions(const std::string& userAgent, const std::atomic<bool>* cancel, uint64_t maxBytes) {
  HttpOptions options;
  options.userAgent = userAgent;
  options.connectTimeoutMs = 10000;
  options.totalTimeoutMs = 0;
  options.stallTimeoutMs = 30000;
  options.maxBodyBytes = maxBytes;
  options.cancel = cancel;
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
  switch (receiver.GetFault()) {
    case Fault::kNotCreated:
    case Fault::kStatus:
      return false;  // a file that could not be made is not touched; a refused answer leaves it empty
    case Fault::kWrite:
    case Fault::kNone:
      break;
  }
  if (PathHasAttributes(job.localPath)) RemoveFile(job.localPath);
  return false;
}

}  // namespace mc
