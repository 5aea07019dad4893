#include "game/SignedRequest.h"

#include "app/LauncherApp.h"
#include "game/Md5.h"

namespace mc {
namespace {

std::string UpToZero(const std::string& value) { return value.substr(0, value.find('\0')); }

}  // namespace

std::string SignatureText(const AccountLogin& login, const std::string& type, const std::string& key) {
  return UpToZero(login.platform) + UpToZero(login.gkey) + UpToZero(login.skey) + type + "#" + key;
}

std::string SignedRequestUrl(const std::string& loginUrl, const std::string& key, const AccountLogin& login,
                             const std::string& type) {
  const std::string sign = Md5Hex(SignatureText(login, type, key));
  return loginUrl + "?platform=" + UpToZero(login.platform) + "&gkey=" + UpToZero(login.gkey) +
         "&skey=" + UpToZero(login.skey) + "&type=" + type + "&sign=" + sign;
}

int FetchSignedRequest(const LauncherApp& app, const std::string& type, std::string& body, std::string& error,
                       const HttpOptions& options) {
  const AccountLogin login{app.platform, app.gkey, app.skey};
  return HttpGetText(SignedRequestUrl(app.config.loginUrl, app.config.loginMd5, login, type), body, error, options);
}

}  // namespace mc
