#include "game/GameDialogCallback.h"

#include "web/ScriptMethods.h"

namespace mc {

Status GameDialogCallback::Invoke(int32_t, const ScriptArgs&) { return Status::kOk; }

std::span<const ScriptMethod> GameDialogCallback::Methods() const { return kGameDialogMethods; }

}  // namespace mc
