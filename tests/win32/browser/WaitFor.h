#pragma once

#include <chrono>
#include <functional>

namespace mc::test {

// Runs this thread's messages (the engine works through them) until `done` holds or `limit` has
// passed; true when it holds.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10));

}  // namespace mc::test
