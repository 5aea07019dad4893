#pragma once

// The window system's API as this backend's files include it. Its A/W macros would rename the
// program's own members of the same names (Platform::MessageBox, Canvas::DrawText,
// Window::SetWindowText, ...), so they go: this backend calls the W functions by their names.
#include <windows.h>

#include "system/win32/UndoNameMacros.h"

namespace mc {

// Registers the window class `name` of this program with `proc`: no cursor, icon or
// background of its own, since the program sets and paints them. 0 when it cannot.
inline ATOM RegisterWindowClass(const wchar_t* name, WNDPROC proc, UINT style = 0) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = name;
  return RegisterClassExW(&wc);
}

}  // namespace mc
