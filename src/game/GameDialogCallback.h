#pragma once

#include <span>

#include "web/ClientCall.h"

namespace mc {

// The game page's window.external: the one method JsCallClient.
class GameDialogCallback final : public ClientCall {
 public:
  // Page script gets no answer and sees no error, whatever it calls with.
  Status Invoke(int32_t id, const ScriptArgs& args) override;

 protected:
  std::span<const ScriptMethod> Methods() const override;
};

}  // namespace mc
