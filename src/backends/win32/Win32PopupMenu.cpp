// Win32 backend, popup menus: the system's popup menu, tracked until an item is chosen or the
// menu is dismissed.
#include "backends/win32/Win32Platform.h"
#include "backends/win32/Win32Text.h"
#include "backends/win32/Win32WindowPeer.h"

namespace mc {

int Win32Platform::TrackPopupMenuImpl(const PopupMenu& menu, Point screen, Window& owner) {
  HWND ownerHwnd = Win32WindowPeer::HwndOf(*owner.GetTopLevel());
  if (ownerHwnd == nullptr) ownerHwnd = messageWindow_;
  HMENU popup = CreatePopupMenu();
  if (popup == nullptr) return 0;
  for (const MenuItem& item : menu.items) {
    // Shown as written: an ampersand in the text is no mnemonic.
    std::wstring text;
    for (wchar_t c : WideFromGbk(item.textGbk)) {
      text += c;
      if (c == L'&') text += L'&';
    }
    AppendMenuW(popup, MF_STRING, static_cast<UINT_PTR>(static_cast<unsigned>(item.id)), text.c_str());
  }
  // The menu closes on a click elsewhere only while its owner is in the foreground; the empty
  // message afterwards lets the owner's queue see that the menu has gone.
  SetForegroundWindow(ownerHwnd);
  const BOOL chosen = ::TrackPopupMenu(popup, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, screen.x,
                                       screen.y, 0, ownerHwnd, nullptr);
  PostMessageW(ownerHwnd, WM_NULL, 0, 0);
  DestroyMenu(popup);
  return chosen != 0 && menu.HasItem(static_cast<int>(chosen)) ? static_cast<int>(chosen) : 0;
}

}  // namespace mc
