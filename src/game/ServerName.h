#pragma once

#include <string>

namespace mc {

struct AccountState;

// Makes `name` the current server's name; an empty name stores the text for a server the
// service did not name.
void SetServerName(AccountState& account, const std::string& name);

}  // namespace mc
