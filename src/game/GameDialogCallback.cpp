/*
 * Hands script calls to the game's dispatcher once its window exists; an unknown id or an early
 * call still returns kOk.
 */
#include "game/GameDialogCallback.h"

#include "game/CommandDispatcher.h"
#include "game/GameDialog.h"
#include "web/ScriptMethods.h"

namespace mc {

Status GameDialogCallback::Invoke(int32_t id, const ScriptArgs& args) {
  if (id == kJsCallClientId && game_.IsCreated()) game_.Commands().Dispatch(args);
  return Status::kOk;
}

std::span<const ScriptMethod> GameDialogCallback::Methods() const { return kGameDialogMethods; }

}  // namespace mc
