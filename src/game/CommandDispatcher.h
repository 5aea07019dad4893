#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "game/GameContext.h"
#include "game/LoginFlow.h"
#include "platform/ScriptValue.h"

namespace mc {

class CGameDialog;

// The codes of JsCallClient(code, ...) that do something.
enum class PageCommandCode : int {
  kClose = 1,
  kRestart = 2,
  kServiceLink = 4,
  kTitleSuffix = 6,
  kLogin = 7,
};

// One call of JsCallClient as the client reads it.
struct PageCommand {
  PageCommandCode code = PageCommandCode::kClose;
  std::string text;  // GBK: the link (4), the title suffix (6) or the login data (7)
};

// Reads a call's arguments: the code from the first argument (an integer, or a string that
// spells one), the link and the suffix from the argument before the last, the login data from
// the last, each converted to GBK and refused past 255 bytes. Nothing for a call that does
// nothing: no arguments, an unknown code, codes 3 and 5, too few arguments, a text that is not
// a string or too long.
std::optional<PageCommand> ReadPageCommand(const ScriptArgs& args);

// Runs the game page's commands in the order the page made them. A login asks the account
// service on another thread while the window goes on; a command that comes meanwhile waits
// until the login has finished, and so does one that comes while a command shows a message.
class CommandDispatcher {
 public:
  CommandDispatcher(CGameDialog& game, const GameContext& context);
  CommandDispatcher(const CommandDispatcher&) = delete;
  CommandDispatcher& operator=(const CommandDispatcher&) = delete;

  // A call of JsCallClient; `args` as the script bridge delivers them, last argument first.
  void Dispatch(const ScriptArgs& args);
  // The window's posted messages: true when it was one of the login's answers.
  bool OnPostedMessage(unsigned message, uint64_t wParam, uint64_t lParam);

  bool LoginRunning() const { return login_.Running(); }
  size_t WaitingCommands() const { return waiting_.size(); }

 private:
  // Runs the waiting commands until one starts a login or the window has ended.
  void RunWaiting();
  void Run(const PageCommand& command);
  bool Busy() const { return running_ || login_.Running(); }

  CGameDialog& game_;
  LoginFlow login_;
  std::deque<PageCommand> waiting_;
  bool running_ = false;  // a command runs now, maybe showing a message
};

}  // namespace mc
