#pragma once

#include <curl/curl.h>

#include "system/Network.h"

namespace mc {

// The libcurl functions the HTTP client calls, taken from the library once it is loaded.
struct CurlFunctions {
  CURL* (*easyInit)();
  CURLcode (*easySetopt)(CURL*, CURLoption, ...);
  CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...);
  CURLcode (*easyPerform)(CURL*);
  void (*easyCleanup)(CURL*);
  CURLHcode (*easyHeader)(CURL*, const char*, size_t, unsigned int, int, curl_header**);
  CURLU* (*url)();
  CURLUcode (*urlSet)(CURLU*, CURLUPart, const char*, unsigned int);
  void (*urlCleanup)(CURLU*);
};

// libcurl, loaded and started (curl_global_init) by the first call from any thread; later and
// concurrent calls get the same. Null when no usable library can be loaded or started.
//
// Loaded on first use rather than linked: the library and the TLS libraries under it cost
// tens of milliseconds to map and relocate at exec, and their start-up several MiB, which the
// way to the launcher's first page does not need.
const CurlFunctions* NetworkStack();

}  // namespace mc
