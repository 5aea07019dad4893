/*
 * Builds the account service's signed URL and fetches it: the login values, type and key are
 * hashed, then the same values go into the query beside the hash, while the key enters only the
 * hash.
 */
#include "game/SignedRequest.h"

#include "platform/Md5.h"
#include "skin/Configuration.h"

namespace mc {
namespace {

// Without a zero byte, find returns npos and substr keeps the whole value.
std::string UpToZero(const std::string& value) { return value.substr(0, value.find('\0')); }

}  // namespace

std::string SignatureText(const AccountLogin& login, const std::string& type, const std::string& key) {
  // Values "p", "g", "s" with type "4" and key "k" give "pgs4#k".
  return UpToZero(login.platform) + UpToZero(login.gkey) + UpToZero(login.skey) + type + "#" + key;
}

std::string SignedRequestUrl(const std::string& loginUrl, const std::string& key, const AccountLogin& login,
                             const std::string& type) {
  const std::string sign = Md5Hex(SignatureText(login, type, key));
  return loginUrl + "?platform=" + UpToZero(login.platform) + "&gkey=" + UpToZero(login.gkey) +
         "&skey=" + UpToZero(login.skey) + "&type=" + type + "&sign=" + sign;
}

int FetchSignedRequest(const Configuration& config, const AccountLogin& login, const std::string& type,
                       std::string& body, std::string& error, const HttpOptions& options) {
  return HttpGetText(SignedRequestUrl(config.loginUrl, config.loginMd5, login, type), body, error, options);
}

}  // namespace mc
