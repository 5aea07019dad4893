#pragma once

#include <span>

#include "web/ClientCall.h"

namespace mc {

class CGameChatDialog;

// The chat page's window.external: getGsName(name) reports the agent who has taken the
// conversation, getNewMsg() a new message. Both go to the chat window that made the object.
class GameChatCallback final : public ClientCall {
 public:
  explicit GameChatCallback(CGameChatDialog& window) : window_(window) {}

  // Page script gets no answer and sees no error, whatever it calls with.
  Status Invoke(int32_t id, const ScriptArgs& args) override;

 protected:
  std::span<const ScriptMethod> Methods() const override;

 private:
  CGameChatDialog& window_;
};

}  // namespace mc
