/*
 * Runs an httplib server on its own thread and records what clients send, so tests can check real
 * requests. Start() installs the recorder, binds, then launches the thread; routes run after the
 * recorder has noted the request. Handler threads and the test share the request list and the
 * stopping flag under one mutex, and the destructor uses that flag to free handlers waiting in
 * Hold(). With OpenSSL, a helper makes the certificate for an HTTPS server.
 */
#include "unit/update/support/LocalServer.h"

#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#endif

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace mc::test {

LocalServer::LocalServer() : server_(std::make_unique<httplib::Server>()) {}

#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
LocalServer::LocalServer(const std::string& certFile, const std::string& keyFile)
    : server_(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str())), secure_(true) {
  if (!server_->is_valid()) throw std::runtime_error("the test certificate does not load");
}
#endif

// Held handlers are released before the join, because the listening thread cannot finish while one
// of them still waits. The flag changes under the mutex so that a handler about to wait cannot
// miss the notification. The thread is not joinable when Start() was never called or found no
// port.
LocalServer::~LocalServer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  released_.notify_all();
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

void LocalServer::Start() {
  // Recorded before the handler runs, so a request is on the list before its answer leaves.
  server_->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
    SeenRequest seen;
    seen.target = request.target;
    // An absent header and an empty one both read as an empty string, so presence is recorded
    // separately.
    seen.hasUserAgent = request.has_header("User-Agent");
    seen.userAgent = request.get_header_value("User-Agent");
    seen.hasCookie = request.has_header("Cookie");
    seen.cookie = request.get_header_value("Cookie");
    std::lock_guard lock(mutex_);
    requests_.push_back(seen);
    // Unhandled lets the request go on to the routes the test added.
    return httplib::Server::HandlerResponse::Unhandled;
  });
  // The socket listens once bound: a client may connect before the thread below accepts.
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("no free port on 127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() only reaches a server that is already running; wait for it, so none is left behind.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::string LocalServer::Url(const std::string& path) const {
  return std::string(secure_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<SeenRequest> LocalServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void LocalServer::Hold() {
  std::unique_lock lock(mutex_);
  // The predicate makes a call after stopping return at once and ignores spurious wakeups.
  released_.wait(lock, [this] { return stopping_; });
}

#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
void WriteSelfSignedCertificate(const std::string& certFile, const std::string& keyFile) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  if (key == nullptr || cert == nullptr) throw std::runtime_error("cannot make a test key");
  // The version field counts from zero: 2 means X.509 v3, the version that allows extensions.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // Using the subject as the issuer too is what makes the certificate self-signed.
  X509_set_issuer_name(cert, name);
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
  for (const auto& [nid, value] :
       {std::pair{NID_subject_alt_name, "IP:127.0.0.1"}, std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
  }
  // Signing comes last because the signature covers the fields and extensions set above.
  if (X509_sign(cert, key, EVP_sha256()) == 0) throw std::runtime_error("cannot sign the test certificate");
  FILE* out = std::fopen(certFile.c_str(), "wb");
  if (out != nullptr) {
    PEM_write_X509(out, cert);
    std::fclose(out);
  }
  out = std::fopen(keyFile.c_str(), "wb");
  if (out != nullptr) {
    PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(out);
  }
  X509_free(cert);
  EVP_PKEY_free(key);
}
#endif

}  // namespace mc::test
