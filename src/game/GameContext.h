#pragma once

namespace mc {

struct AccountState;
struct ChatState;
struct Configuration;

// What the game window needs of the program's shared state: the configuration, the account
// state the login builds (read for the welcome line and the account bar, written by the
// server change), and the chat state the chat button shows and toggles.
struct GameContext {
  const Configuration& config;
  AccountState& account;
  ChatState& chat;
};

}  // namespace mc
