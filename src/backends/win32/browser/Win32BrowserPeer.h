#pragma once

#include <windows.h>

#include <memory>

#include "platform/BrowserPeer.h"

namespace mc {

class BrowserControl;

// The system's WebBrowser control as a browser peer: hosted in `parent` (the control's own
// window), sized with it, reporting navigation and script calls to `control`.
std::unique_ptr<BrowserPeer> CreateWin32BrowserPeer(BrowserControl& control, HWND parent);

// Before the first control is made: the newest standards mode the system's engine has, for this
// program's file name, for this user. Safe to call more than once.
void StartWin32BrowserEngine();

// For the thread's message loop, before TranslateMessage and after the program's own windows
// have seen the key: a key meant for a page goes to the page's engine, which takes some itself
// (Tab between fields, Enter, Delete, the editing shortcuts). True when the engine took it; the
// loop then does nothing more with it.
bool TranslateWin32BrowserKey(MSG& message);

// Empties the engine's cache of pages and pictures for this user; false when it could not.
bool CleanWin32BrowserCache();

}  // namespace mc
