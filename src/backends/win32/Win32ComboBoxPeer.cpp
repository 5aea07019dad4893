// Win32 backend, combo boxes: the system's COMBOBOX control inside the control's window.
#include "backends/win32/Win32ComboBoxPeer.h"

#include "backends/win32/Win32Canvas.h"
#include "backends/win32/Win32Platform.h"
#include "backends/win32/Win32Text.h"
#include "backends/win32/Win32WindowPeer.h"
#include "toolkit/ComboBox.h"

namespace mc {
namespace {

// The property of a list's window that leads back to its peer.
constexpr wchar_t kPeerProperty[] = L"microclient.combo";

}  // namespace

// The peer takes over the new list window and destroys it in its destructor.
std::unique_ptr<ComboBoxPeer> Win32ComboBoxPeer::Make(ComboBox& control) {
  HWND parent = Win32WindowPeer::HwndOf(control);
  if (parent == nullptr) return nullptr;
  const Rect rect = control.GetClientRect();
  // The list's height is how far it drops; the closed field is as high as its font makes it.
  HWND list = CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 0,
                              rect.Width(), control.DroppedHeight(), parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.GetDlgCtrlID())),
                              GetModuleHandleW(nullptr), nullptr);
  if (list == nullptr) return nullptr;
  return std::make_unique<Win32ComboBoxPeer>(control, list);
}

Win32ComboBoxPeer::Win32ComboBoxPeer(ComboBox& control, HWND list) : control_(control), list_(list) {
  // HandleCommand gets only the list's window handle and finds the peer through this property.
  SetPropW(list_, kPeerProperty, this);
  font_ = CreateGdiFont(control_.GetPlatform().GetMenuFont());
  // The list uses the font without owning it, so the peer has to keep it as long as the list
  // exists.
  if (font_ != nullptr) SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
}

Win32ComboBoxPeer::~Win32ComboBoxPeer() {
  // The property goes first, so that a command sent while the list is being destroyed finds no
  // peer. The list may already have gone with its parent window, hence the check, and the font is
  // deleted last because the list was using it.
  RemovePropW(list_, kPeerProperty);
  if (IsWindow(list_)) DestroyWindow(list_);
  if (font_ != nullptr) DeleteObject(font_);
}

void Win32ComboBoxPeer::ResetContent() { SendMessageW(list_, CB_RESETCONTENT, 0, 0); }

void Win32ComboBoxPeer::AddString(const std::string& gbk) {
  const std::wstring text = WideFromGbk(gbk);
  SendMessageW(list_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// An index of -1 clears the selection. The system sends no CBN_SELCHANGE for this message, so a
// selection made by the program does not come back through HandleCommand.
void Win32ComboBoxPeer::Select(int index) { SendMessageW(list_, CB_SETCURSEL, static_cast<WPARAM>(index), 0); }

void Win32ComboBoxPeer::Resize(int width, int) {
  // The given height is ignored: this height includes the dropped list, as in Make.
  SetWindowPos(list_, nullptr, 0, 0, width, control_.DroppedHeight(), SWP_NOZORDER | SWP_NOACTIVATE);
}

bool Win32ComboBoxPeer::HandleCommand(WPARAM wParam, LPARAM lParam) {
  // Commands from menus and accelerators carry no control window, so their lParam is 0.
  if (HIWORD(wParam) != CBN_SELCHANGE || lParam == 0) return false;
  auto* peer = static_cast<Win32ComboBoxPeer*>(GetPropW(reinterpret_cast<HWND>(lParam), kPeerProperty));
  // A combo box without the property is not one of ours, and the command is left to the caller.
  if (peer == nullptr) return false;
  const auto index = static_cast<int>(SendMessageW(peer->list_, CB_GETCURSEL, 0, 0));
  peer->control_.DispatchSelection(Key(), index);
  return true;
}

std::unique_ptr<ComboBoxPeer> Win32Platform::CreateComboBoxPeerImpl(ComboBox& control) {
  return Win32ComboBoxPeer::Make(control);
}

}  // namespace mc
