#pragma once

namespace mc {

// Starts the HTTP stack for the process; safe to call more than once.
bool StartNetworkStack();

}  // namespace mc
