/*
 * Sets the account's server name, swapping an empty one for a fixed text.
 */
#include "game/ServerName.h"

#include "res/Texts.h"
#include "state/AccountState.h"

namespace mc {

void SetServerName(AccountState& account, const std::string& name) {
  account.serverName = name.empty() ? std::string(text::kServerNameNotFound) : name;
}

}  // namespace mc
