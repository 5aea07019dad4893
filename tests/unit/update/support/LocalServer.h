#pragma once

#include <httplib.h>
#ifdef _WIN32
#include "system/win32/UndoNameMacros.h"  // httplib.h brings in windows.h
#endif

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mc::test {

// A request as the server saw it.
struct SeenRequest {
  std::string target;  // the request target as sent: path and query, undecoded
  std::string userAgent;
  std::string cookie;
  bool hasUserAgent = false;
  bool hasCookie = false;
};

// A real HTTP server (HTTPS when given a certificate) on 127.0.0.1 at a free port. Add routes
// with Routes() before Start(); the destructor releases held handlers and stops the server.
class LocalServer {
 public:
  LocalServer();
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
  LocalServer(const std::string& certFile, const std::string& keyFile);
#endif
  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  httplib::Server& Routes() { return *server_; }
  void Start();
  int Port() const { return port_; }
  // "http://127.0.0.1:PORT" + path (https for a server with a certificate).
  std::string Url(const std::string& path) const;
  std::vector<SeenRequest> Requests() const;

  // For a handler that must outlast the client's patience: waits until the server stops.
  void Hold();

 private:
  std::unique_ptr<httplib::Server> server_;
  bool secure_ = false;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable released_;
  bool stopping_ = false;
  std::vector<SeenRequest> requests_;
};

#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
// Writes a self-signed certificate for 127.0.0.1 and its private key as PEM files.
void WriteSelfSignedCertificate(const std::string& certFile, const std::string& keyFile);
#endif

}  // namespace mc::test
