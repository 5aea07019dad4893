// Win32 backend, notification-area icons: Shell_NotifyIconW, with the shell's callbacks on the
// platform's message window turned into posted messages to each icon's owner.
#include "backends/win32/Win32TrayIcon.h"

#include "backends/win32/Win32Api.h"

#include <shellapi.h>

#include <algorithm>

#include "backends/win32/Win32Dib.h"
#include "backends/win32/Win32Platform.h"
#include "backends/win32/Win32Text.h"
#include "toolkit/Window.h"

namespace mc {
namespace {

// The shell tells icons by their window and number; every icon of the program has a number of
// its own, whatever id its owner gave it.
UINT NextIconNumber() {
  static UINT next = 1;
  return next++;
}

}  // namespace

Win32TrayIconPeer::Win32TrayIconPeer(Win32Platform& platform, uint64_t ownerHandle, const TrayIconSettings& settings)
    : platform_(platform),
      ownerHandle_(ownerHandle),
      id_(settings.id),
      callbackMessage_(settings.callbackMessage),
      number_(NextIconNumber()),
      icon_(IconFromBitmap(settings.icon)),
      tip_(WideFromGbk(settings.tipGbk)) {
  platform_.AttachTrayIcon(number_, this);
  Add();
}

Win32TrayIconPeer::~Win32TrayIconPeer() {
  NOTIFYICONDATAW data = Data(0);
  Shell_NotifyIconW(NIM_DELETE, &data);
  platform_.DetachTrayIcon(number_);
  if (icon_ != nullptr) DestroyIcon(icon_);
}

NOTIFYICONDATAW Win32TrayIconPeer::Data(UINT flags) const {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = platform_.MessageWindow();
  data.uID = number_;
  data.uFlags = flags;
  data.uCallbackMessage = Win32Platform::TrayCallbackMessage();
  data.hIcon = icon_ != nullptr ? icon_ : LoadIconW(nullptr, IDI_APPLICATION);
  const size_t length = std::min(tip_.size(), std::size(data.szTip) - 1);
  std::copy_n(tip_.begin(), length, data.szTip);
  return data;
}

void Win32TrayIconPeer::Add() {
  NOTIFYICONDATAW data = Data(NIF_MESSAGE | NIF_ICON | NIF_TIP);
  shown_ = Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
}

void Win32TrayIconPeer::SetTip(const std::string& tipGbk) {
  tip_ = WideFromGbk(tipGbk);
  NOTIFYICONDATAW data = Data(NIF_TIP);
  Shell_NotifyIconW(NIM_MODIFY, &data);
}

// The shell posted the event; it reaches the owner as the owner's own posted message, unless
// the owner has gone meanwhile.
void Win32TrayIconPeer::OnMouse(UINT mouseMessage) {
  MessageKind kind = MessageKind::kOther;
  switch (mouseMessage) {
    case WM_LBUTTONDOWN:
      kind = MessageKind::kLButtonDown;
      break;
    case WM_LBUTTONUP:
      kind = MessageKind::kLButtonUp;
      break;
    case WM_LBUTTONDBLCLK:
      kind = MessageKind::kLButtonDblClk;
      break;
    case WM_RBUTTONDOWN:
      kind = MessageKind::kRButtonDown;
      break;
    case WM_RBUTTONUP:
      kind = MessageKind::kRButtonUp;
      break;
    default:
      return;
  }
  platform_.DeliverPostedMessage(ownerHandle_, callbackMessage_, id_, TrayMouseParam(kind));
}

// The taskbar's tray window: where the shell shows the icons.
bool Win32Platform::HasNotificationAreaImpl() const { return FindWindowW(L"Shell_TrayWnd", nullptr) != nullptr; }

std::unique_ptr<TrayIconPeer> Win32Platform::CreateTrayIconPeerImpl(Window& owner, const TrayIconSettings& settings) {
  return std::make_unique<Win32TrayIconPeer>(*this, owner.GetSafeHandle(), settings);
}

}  // namespace mc
