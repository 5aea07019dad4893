#pragma once

#include <functional>

namespace mc {

// Runs `work` on this thread once its message loop next turns (a thread timer of zero delay),
// after whatever call it was handed from has returned. Work handed over after the loop's last
// turn is never run.
void RunOnNextTurn(std::function<void()> work);

}  // namespace mc
