// Detached processes and the tick count with the system's own calls; shared by every backend.
#include "system/Process.h"

#include <windows.h>

#include "system/win32/WideText.h"

namespace mc {
namespace {

// A process of its own group, with no console and none of this program's handles, whose end
// nobody waits for.
bool Spawn(const std::string& program, const std::vector<std::string>& args, DWORD priority) {
  std::vector<std::wstring> wideArgs;
  for (const std::string& arg : args) wideArgs.push_back(win32::Wide(arg));
  const std::wstring path = win32::Wide(program);
  std::wstring line = win32::CommandLine(path, wideArgs);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, FALSE,
                      DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP | CREATE_UNICODE_ENVIRONMENT | priority, nullptr,
                      nullptr, &startup, &process)) {
    return false;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

}  // namespace

bool SpawnDetachedIdle(const std::string& program, const std::vector<std::string>& args) {
  return Spawn(program, args, IDLE_PRIORITY_CLASS);
}

bool SpawnDetached(const std::string& program, const std::vector<std::string>& args) {
  return Spawn(program, args, NORMAL_PRIORITY_CLASS);
}

unsigned MonotonicTickCount() { return static_cast<unsigned>(GetTickCount64() & 0xffffffffull); }

}  // namespace mc
