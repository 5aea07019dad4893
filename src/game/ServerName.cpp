#include "game/ServerName.h"

#include "state/AccountState.h"
#include "res/Texts.h"

namespace mc {

void SetServerName(AccountState& account, const std::string& name) {
  account.serverName = name.empty() ? std::string(text::kServerNameNotFound) : name;
}

}  // namespace mc
