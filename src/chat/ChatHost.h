#pragma once

#include <string>

namespace mc {

struct Message;

// The window that shows what the chat page reports: the game window, whose chat button carries
// the agent's name and blinks while a message waits.
class ChatHost {
 public:
  // The agent's name (GBK) is known: the chat button shows it and appears.
  virtual void ShowAgentName(const std::string& nameGbk) = 0;
  // A message waits: the chat button blinks until it is pressed.
  virtual void StartBlinking() = 0;
  // A key pressed in the chat window: the host's function keys (the boss key, full screen) work
  // there too. True when the host took the key.
  virtual bool RunFunctionKey(const Message& msg) = 0;

 protected:
  ~ChatHost() = default;
};

}  // namespace mc
