/*
 * Accepts connections on a loopback socket with one thread, stores the first line of what arrives
 * and sends a fixed answer. Connections are served one after another until the destructor shuts
 * the listener down; the mutex guards the lines shared with the test.
 */
#include "unit/update/support/RequestLineRecorder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace mc::test {

RequestLineRecorder::RequestLineRecorder() {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  // The port in address is still 0, so bind picks a free one and getsockname reads it back.
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      ::listen(listener_, 8) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    if (listener_ >= 0) ::close(listener_);
    throw std::runtime_error("cannot listen on 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

RequestLineRecorder::~RequestLineRecorder() {
  // Shutting the listener down ends the accept the thread is waiting in.
  ::shutdown(listener_, SHUT_RDWR);
  // The join precedes the close, so the thread never uses a descriptor number that has been
  // reused.
  thread_.join();
  ::close(listener_);
}

std::vector<std::string> RequestLineRecorder::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

void RequestLineRecorder::Serve() {
  for (;;) {
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      head.append(buffer, static_cast<size_t>(n));
    }
    {
      std::lock_guard lock(mutex_);
      // Stored before the answer is sent, so a client that has its answer finds its line in
      // Lines().
      lines_.push_back(head.substr(0, head.find("\r\n")));
    }
    static constexpr char kAnswer[] = "HTTP/1.1 200 OK\r\nContent-Length: 8\r\nConnection: close\r\n\r\nrecorded";
    (void)!::send(client, kAnswer, sizeof kAnswer - 1, MSG_NOSIGNAL);
    ::close(client);
  }
}

}  // namespace mc::test
