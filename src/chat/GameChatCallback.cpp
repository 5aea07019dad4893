/*
 * Turns the page's script calls into calls on the chat window by method id; a missing name
 * argument or an unknown id does nothing and still returns kOk.
 */
#include "chat/GameChatCallback.h"

#include "chat/GameChatDialog.h"
#include "web/ScriptMethods.h"

namespace mc {

Status GameChatCallback::Invoke(int32_t id, const ScriptArgs& args) {
  switch (id) {
    case kGetGsNameId:
      if (const ScriptValue* name = args.FromStart(0)) window_.AgentNameReported(*name);
      break;
    case kGetNewMsgId:
      window_.NewMessageReported();
      break;
    default:
      break;
  }
  return Status::kOk;
}

std::span<const ScriptMethod> GameChatCallback::Methods() const { return kGameChatMethods; }

}  // namespace mc
