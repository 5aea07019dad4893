// Network start-up: libcurl loaded and started on first use; shared by every backend.
#include "system/posix/Curl.h"

#include <dlfcn.h>

#include <optional>

#include "platform/Timeline.h"

namespace mc {
namespace {

// The GnuTLS build first: the TLS library below it starts when it is mapped anyway (other
// libraries link it), while the OpenSSL build initialises OpenSSL as well. The OpenSSL build
// serves where the other is not installed; both have the same interface.
constexpr const char* kLibraries[] = {"libcurl-gnutls.so.4", "libcurl.so.4"};
// Protocol lists as text (CURLOPT_PROTOCOLS_STR) came with 7.85.0; an older library would
// ignore them and follow a redirect to any protocol.
constexpr unsigned kOldestVersion = 0x075500;

template <typename F>
bool Take(void* library, const char* name, F& function) {
  function = reinterpret_cast<F>(dlsym(library, name));
  return function != nullptr;
}

// Requests here speak only HTTP and HTTPS, but libcurl starts the SSH library it is built with,
// and that starts its own crypto library (OpenSSL, ~3 MiB of the process) for nothing. The SSH
// library counts its starts, and a first start without crypto leaves crypto out of the later
// ones. Where libcurl has no SSH library, there is nothing to do.
void SkipSshCrypto(void* library) {
  constexpr int kInitNoCrypto = 0x0001;  // LIBSSH2_INIT_NO_CRYPTO
  using SshInit = int (*)(int);
  SshInit sshInit = nullptr;
  if (Take(library, "libssh2_init", sshInit)) sshInit(kInitNoCrypto);
}

std::optional<CurlFunctions> Load(void* library) {
  using VersionInfo = curl_version_info_data* (*)(CURLversion);
  using GlobalInit = CURLcode (*)(long);
  VersionInfo versionInfo = nullptr;
  GlobalInit globalInit = nullptr;
  CurlFunctions f{};
  const bool complete =
      Take(library, "curl_version_info", versionInfo) && Take(library, "curl_global_init", globalInit) &&
      Take(library, "curl_easy_init", f.easyInit) && Take(library, "curl_easy_setopt", f.easySetopt) &&
      Take(library, "curl_easy_getinfo", f.easyGetinfo) && Take(library, "curl_easy_perform", f.easyPerform) &&
      Take(library, "curl_easy_cleanup", f.easyCleanup) && Take(library, "curl_easy_header", f.easyHeader) &&
      Take(library, "curl_url", f.url) && Take(library, "curl_url_set", f.urlSet) &&
      Take(library, "curl_url_cleanup", f.urlCleanup);
  if (!complete) return std::nullopt;
  const curl_version_info_data* version = versionInfo(CURLVERSION_NOW);
  if (version == nullptr || version->version_num < kOldestVersion) return std::nullopt;
  SkipSshCrypto(library);
  if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) return std::nullopt;
  return f;
}

// A library that cannot serve stays loaded: unloading libraries that started TLS is not safe.
std::optional<CurlFunctions> LoadFirstUsable() {
  for (const char* name : kLibraries) {
    void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) continue;
    if (std::optional<CurlFunctions> functions = Load(library)) return functions;
  }
  return std::nullopt;
}

}  // namespace

const CurlFunctions* NetworkStack() {
  // A function-local static is initialised exactly once, and threads that arrive meanwhile wait.
  static const std::optional<CurlFunctions> functions = [] {
    std::optional<CurlFunctions> loaded = LoadFirstUsable();
    TimelineMark("network library started");
    return loaded;
  }();
  return functions ? &*functions : nullptr;
}

bool StartNetworkStack() { return NetworkStack() != nullptr; }

}  // namespace mc
