#pragma once

#include <span>

#include "web/ClientCall.h"

namespace mc {

class CGameDialog;

// The game page's window.external: the one method JsCallClient, whose calls go to the game
// window's command dispatcher. The window that owns the object outlives it.
class GameDialogCallback final : public ClientCall {
 public:
  explicit GameDialogCallback(CGameDialog& game) : game_(game) {}

  // Page script gets no answer and sees no error, whatever it calls with; a call that comes
  // while the window does not exist is dropped.
  Status Invoke(int32_t id, const ScriptArgs& args) override;

 protected:
  std::span<const ScriptMethod> Methods() const override;

 private:
  CGameDialog& game_;
};

}  // namespace mc
