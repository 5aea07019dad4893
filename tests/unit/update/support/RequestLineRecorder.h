#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mc::test {

// A bare HTTP/1.1 listener on 127.0.0.1 that keeps each request line exactly as it arrived and
// answers 200 with the body "recorded". Unlike a full server it accepts request lines that
// carry raw spaces or high bytes, so a test can see the bytes a client really sent.
class RequestLineRecorder {
 public:
  RequestLineRecorder();
  ~RequestLineRecorder();
  RequestLineRecorder(const RequestLineRecorder&) = delete;
  RequestLineRecorder& operator=(const RequestLineRecorder&) = delete;

  int Port() const { return port_; }
  std::vector<std::string> Lines() const;

 private:
  void Serve();

  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace mc::test
