#pragma once

#include <string>

namespace demo {

struct AccountRequest {
  std::string platform, gkey, skey, type, sign;
};

// The operator's account service: checks the request's signature against the shared key and
// answers the two request types in the shape a PHP service writes (json_encode: "\/" in
// addresses, "\uXXXX" for every non-ASCII character).
class AccountService {
 public:
  AccountService(std::string key, std::string baseUrl) : key_(std::move(key)), baseUrl_(std::move(baseUrl)) {}
  std::string Answer(const AccountRequest& request) const;
  std::string ExpectedSign(const AccountRequest& request) const;
  // Whether the request carries the signature of its values under the shared key.
  bool SignatureValid(const AccountRequest& request) const;

 private:
  std::string key_;
  std::string baseUrl_;
};

// The player's name the service gives an account.
std::string PlayerName(const std::string& account);

// `text` (UTF-8) as a JSON string literal in json_encode's default style.
std::string PhpJsonString(const std::string& text);

}  // namespace demo
