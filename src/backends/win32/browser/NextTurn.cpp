// Win32 backend, browser: work put off until the thread's message loop turns again.
#include "backends/win32/browser/NextTurn.h"

#include <windows.h>

#include <utility>
#include <vector>

namespace mc {
namespace {

thread_local std::vector<std::function<void()>> waiting;
thread_local UINT_PTR timer = 0;

void CALLBACK OnTurn(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  timer = 0;
  // Work may hand over more work: that waits for the turn after.
  std::vector<std::function<void()>> now;
  now.swap(waiting);
  for (std::function<void()>& work : now) work();
}

}  // namespace

void RunOnNextTurn(std::function<void()> work) {
  waiting.push_back(std::move(work));
  if (timer == 0) timer = SetTimer(nullptr, 0, 0, OnTurn);
}

}  // namespace mc
