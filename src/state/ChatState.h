#pragma once

#include <string>

namespace mc {

class Window;

// The customer-service chat as the game window and the chat window share it. The application
// owns the one instance.
struct ChatState {
  Window* chatWindow = nullptr;  // the chat window once the login has made it; owned by the game window's run
  std::string agentName;         // GBK, as the chat page reported it
  bool chatVisible = false;      // whether the chat window is shown
};

}  // namespace mc
