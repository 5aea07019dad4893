#pragma once

namespace mc {

// Starts the HTTP stack now, so that the first request does not pay for it; safe to call more
// than once and from any thread. False when the system has no usable HTTP stack.
bool StartNetworkStack();

}  // namespace mc
