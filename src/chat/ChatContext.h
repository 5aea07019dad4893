#pragma once

namespace mc {

class ChatHost;
struct ChatState;
struct Configuration;

// What the chat window needs of the program: the configuration, the chat state it shares with
// the game window (agent name, visible flag, which window is the current one), and the window
// that shows what the page reports.
struct ChatContext {
  const Configuration& config;
  ChatState& chat;
  ChatHost& host;
};

}  // namespace mc
