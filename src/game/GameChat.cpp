// The game window's side of the customer-service chat: opening the chat window after a login.
#include "chat/GameChatDialog.h"
#include "game/GameDialog.h"
#include "state/AccountState.h"
#include "state/ChatState.h"

namespace mc {

// A repeated login loads its chat page in the window the first one made, hidden again at its
// place; a window that could not make its browser is replaced. The address is loaded as the
// service sent it, however long.
void CGameDialog::OpenChatWindow() {
  ChatState& chat = context_.chat;
  if (chatWindow_ && chatWindow_->Reopen(context_.account.gsurl)) return;
  chatWindow_.reset();
  auto window = std::make_unique<CGameChatDialog>(GetPlatform(), ChatContext{context_.config, chat, *this});
  chat.chatWindow = window.get();
  window->CreateChatWindow(context_.account.gsurl);
  window->ShowWindow(ShowState::kHide);
  chat.chatVisible = false;
  chatWindow_ = std::move(window);
}

}  // namespace mc
