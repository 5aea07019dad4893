#pragma once

#include <string>

#include "game/HttpText.h"
#include "state/AccountState.h"

namespace mc {

struct Configuration;

// The bytes the signature is computed over: platform, gkey, skey and type run together, "#",
// then the key. Each login value counts up to its first zero byte.
std::string SignatureText(const AccountLogin& login, const std::string& type, const std::string& key);

// `loginUrl` + "?" + the query with its fields in fixed order and the values inserted as they
// are: the service checks the signature over exactly these bytes, so nothing is encoded.
std::string SignedRequestUrl(const std::string& loginUrl, const std::string& key, const AccountLogin& login,
                             const std::string& type);

// Asks the account service (the configured loginUrl, signed with loginMd5) for `type` on behalf
// of `login`. Statuses and texts as HttpGetText.
int FetchSignedRequest(const Configuration& config, const AccountLogin& login, const std::string& type,
                       std::string& body, std::string& error, const HttpOptions& options = AccountRequestOptions());

}  // namespace mc
