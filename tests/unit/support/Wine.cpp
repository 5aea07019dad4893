#include "unit/support/Wine.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace mc::test {

bool RunsUnderWine() {
#ifdef _WIN32
  // Wine's ntdll exports its version; Windows' has no such function.
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
  return false;
#endif
}

}  // namespace mc::test
