#pragma once

#include <string>

#include "platform/Http.h"

namespace mc {

// Results of HttpGetText and FetchSignedRequest.
enum HttpTextStatus : int {
  kHttpTextRequested = 0,  // the request was made; the body holds a 200 answer, else nothing
  kHttpTextBadUrl = 1,     // the URL cannot be split; the error text says which
};

// Bounds of a request the user interface waits for: a dead service must not hang the window.
HttpOptions AccountRequestOptions();

// GETs `url` and appends the body of a 200 answer to `body`. Any other status, and any failure
// to connect, send or read, leaves `body` as it was and still counts as a request made.
int HttpGetText(const std::string& url, std::string& body, std::string& error,
                const HttpOptions& options = AccountRequestOptions());

}  // namespace mc
