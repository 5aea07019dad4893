#pragma once

#include <string>
#include <vector>

namespace mc {

// The login state that opens every signed request, as page script handed it over (GBK, bytes
// as received).
struct AccountLogin {
  std::string platform;
  std::string gkey;
  std::string skey;
};

struct ServerEntry {
  std::string server_name;
  std::string server_url;
};

// What the game page's login builds: the login state, then the service's answers. The
// service's texts are kept as it sent them (UTF-8). The application owns the one instance; the
// login flow writes it and the account bar and the game window's title read it.
struct AccountState {
  AccountLogin login;
  std::string serverName;  // the current game server's name, or the service's "not found" text
  std::string user_name;
  std::string gsurl;  // the customer-service page
  std::string logout_url;
  std::vector<ServerEntry> serverList;
};

}  // namespace mc
