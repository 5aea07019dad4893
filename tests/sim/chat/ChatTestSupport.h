#pragma once

#include <string>

#include "backends/sim/SimBrowserPeer.h"
#include "chat/GameChatDialog.h"
#include "platform/Codepage.h"
#include "sim/game/GameTestSupport.h"
#include "toolkit/Button.h"

namespace mc::test {

inline constexpr char kChatUrl[] = "http://127.0.0.1:1/chat?user=demo";

// The login's last steps: the account names the chat page, the game window opens the chat
// window on it.
inline CGameChatDialog& OpenChat(GameMachine& m, CGameDialog& game, const std::string& gsurl = kChatUrl) {
  m.account.gsurl = gsurl;
  game.OpenChatWindow();
  return dynamic_cast<CGameChatDialog&>(*m.chat.chatWindow);
}

// The chat page as the browser loads it: the blank page, then the address, each with its
// external object.
inline SimBrowserPeer& LoadChatPage(GameMachine& m, const CGameChatDialog& chat) {
  SimBrowserPeer& page = *m.platform.BrowserPeerOf(*chat.Browser());
  page.FireNavigation(u"about:blank");
  page.FireNavigation(Utf8ToUtf16(chat.PageUrl()));
  return page;
}

// The chat button's command, as a click on the button gives it, whether or not it shows.
inline void PressChatButton(CGameDialog& game) { game.SendCommand(GameTitleBar::kChatButtonId, kButtonClicked); }

}  // namespace mc::test
