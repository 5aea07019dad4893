// Network start-up with libcurl; shared by every backend.
#include "platform/host/Network.h"

#include <curl/curl.h>

namespace mc {

bool StartNetworkStack() {
  static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
  return result == CURLE_OK;
}

}  // namespace mc
