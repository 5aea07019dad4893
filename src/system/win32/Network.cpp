// Network start-up on this system: WinHTTP is part of Windows and opens a session per request,
// so there is nothing to load ahead; the stack is there when its library answers.
#include "system/Network.h"

#include <windows.h>

#include <winhttp.h>

namespace mc {

bool StartNetworkStack() { return WinHttpCheckPlatform() != FALSE; }

}  // namespace mc
