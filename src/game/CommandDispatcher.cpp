#include "game/CommandDispatcher.h"

#include "game/GameDialog.h"
#include "platform/Codepage.h"
#include "skin/ConfigSchema.h"
#include "web/ScriptText.h"

namespace mc {
namespace {

// An integer gives its value, a string the number it spells as the C library reads one
// (leading blanks, a sign, digits up to the first other character); anything else gives 0.
int32_t CodeOf(const ScriptValue& value) {
  if (value.kind == ScriptKind::kInt32) return value.integer;
  if (value.kind != ScriptKind::kString) return 0;
  return AtoiLike(Utf16ToGbk(value.text).c_str());
}

}  // namespace

std::optional<PageCommand> ReadPageCommand(const ScriptArgs& args) {
  if (args.Count() == 0) return std::nullopt;
  // "The last argument" and "the one before it" count from the end of the call: in a call of
  // two arguments the one before the last is the code itself.
  const auto withText = [&args](PageCommandCode code, size_t fromEnd) -> std::optional<PageCommand> {
    if (args.Count() < 2) return std::nullopt;
    std::optional<std::string> text = ScriptTextToGbk(*args.FromEnd(fromEnd));
    if (!text) return std::nullopt;
    return PageCommand{code, std::move(*text)};
  };
  switch (CodeOf(*args.FromStart(0))) {
    case 1:
      return PageCommand{PageCommandCode::kClose, {}};
    case 2:
      return PageCommand{PageCommandCode::kRestart, {}};
    case 4:
      return withText(PageCommandCode::kServiceLink, 1);
    case 6:
      return withText(PageCommandCode::kTitleSuffix, 1);
    case 7:
      return withText(PageCommandCode::kLogin, 0);
    default:
      return std::nullopt;  // 3 and 5 are accepted and do nothing, like unknown codes
  }
}

CommandDispatcher::CommandDispatcher(CGameDialog& game, const GameContext& context)
    : game_(game), login_(game, context, [this] { RunWaiting(); }) {}

void CommandDispatcher::Dispatch(const ScriptArgs& args) {
  std::optional<PageCommand> command = ReadPageCommand(args);
  if (!command) return;
  waiting_.push_back(std::move(*command));
  RunWaiting();
}

bool CommandDispatcher::OnPostedMessage(unsigned message, uint64_t wParam, uint64_t lParam) {
  return login_.OnPostedMessage(message, wParam, lParam);
}

// A command that ends the window leaves the rest unrun: the page that made them is gone.
void CommandDispatcher::RunWaiting() {
  while (!waiting_.empty() && !Busy() && game_.IsCreated() && !game_.ModalEnded()) {
    const PageCommand command = std::move(waiting_.front());
    waiting_.pop_front();
    running_ = true;
    Run(command);
    running_ = false;
  }
}

void CommandDispatcher::Run(const PageCommand& command) {
  switch (command.code) {
    case PageCommandCode::kClose:
      game_.EndAtOnce();
      break;
    case PageCommandCode::kRestart:
      game_.Restart();
      break;
    case PageCommandCode::kServiceLink:
      game_.SetServiceLink(command.text);
      break;
    case PageCommandCode::kTitleSuffix:
      game_.SetTitleSuffix(command.text);
      break;
    case PageCommandCode::kLogin:
      login_.Start(command.text);
      break;
  }
}

}  // namespace mc
