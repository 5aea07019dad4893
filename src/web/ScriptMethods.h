#pragma once

#include <cstdint>

#include "web/ClientCall.h"

namespace mc {

// The method tables of the program's script objects: the game window's (GameDialogCallback)
// and the chat window's (GameChatCallback).
inline constexpr int32_t kJsCallClientId = 100;
inline constexpr int32_t kGetGsNameId = 100;
inline constexpr int32_t kGetNewMsgId = 101;

inline constexpr ScriptMethod kGameDialogMethods[] = {{u"JsCallClient", kJsCallClientId}};
inline constexpr ScriptMethod kGameChatMethods[] = {{u"getGsName", kGetGsNameId}, {u"getNewMsg", kGetNewMsgId}};

}  // namespace mc
