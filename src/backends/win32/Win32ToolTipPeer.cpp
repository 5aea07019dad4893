// Win32 backend, tooltips: the system's tooltip control.
#include "backends/win32/Win32ToolTipPeer.h"

#include "backends/win32/Win32Api.h"

#include <commctrl.h>

#include "backends/win32/Win32Text.h"
#include "backends/win32/Win32WindowPeer.h"
#include "toolkit/Window.h"

namespace mc {
namespace {

// The size of the tool description that every version of the control takes.
TOOLINFOW ToolInfo(HWND tool, UINT_PTR id) {
  TOOLINFOW info{};
  info.cbSize = TTTOOLINFOW_V2_SIZE;
  // The control tells tools apart by this window and number together, so an update must pass the
  // same pair the tool was added with.
  info.hwnd = tool;
  info.uId = id;
  return info;
}

}  // namespace

std::unique_ptr<ToolTipPeer> Win32ToolTipPeer::Make(Window& parent) {
  HWND owner = Win32WindowPeer::HwndOf(*parent.GetTopLevel());
  if (owner == nullptr) return nullptr;
  HWND tip =
      CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (tip == nullptr) return nullptr;
  return std::make_unique<Win32ToolTipPeer>(tip);
}

Win32ToolTipPeer::~Win32ToolTipPeer() {
  // The system destroys an owned window along with its owner, so the tip may already be gone when
  // the peer is destroyed.
  if (IsWindow(tip_)) DestroyWindow(tip_);
}

bool Win32ToolTipPeer::AddTool(Window& tool, const Rect& rect, const std::string& textGbk) {
  HWND hwnd = Win32WindowPeer::HwndOf(tool);
  if (hwnd == nullptr) return false;
  std::wstring text = WideFromGbk(textGbk);
  TOOLINFOW info = ToolInfo(hwnd, nextId_);
  // Without TTF_IDISHWND the number is a plain identifier and the rectangle, in the tool window's
  // client coordinates, bounds the area that shows the tip.
  info.uFlags = TTF_SUBCLASS;
  info.rect = RECT{rect.left, rect.top, rect.right, rect.bottom};
  info.lpszText = text.data();
  if (!SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info))) return false;
  // The number advances only after a successful add. Adding the same window again, say as 1 and
  // then 2, leaves 2 in the map, so later text updates reach only that newest area.
  tools_[&tool] = {hwnd, nextId_++};
  return true;
}

void Win32ToolTipPeer::UpdateTipText(Window& tool, const std::string& textGbk) {
  const auto it = tools_.find(&tool);
  // The handle was stored when the tool was added, and its window may have been destroyed since.
  if (it == tools_.end() || !IsWindow(it->second.first)) return;
  std::wstring text = WideFromGbk(textGbk);
  TOOLINFOW info = ToolInfo(it->second.first, it->second.second);
  info.lpszText = text.data();
  SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

// Switches the whole control on or off; its tools stay registered.
void Win32ToolTipPeer::Activate(bool active) { SendMessageW(tip_, TTM_ACTIVATE, active ? TRUE : FALSE, 0); }

}  // namespace mc
