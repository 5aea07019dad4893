#pragma once

#include <string>

#include "backends/win32/Win32Api.h"
#include "platform/TrayIconPeer.h"

namespace mc {

class Win32Platform;

// An icon in the taskbar's notification area (Shell_NotifyIconW). The shell reports mouse
// events on it to the platform's message window under the icon's own number; the icon posts
// them on to its owner as TrayIconPeer.h says.
class Win32TrayIconPeer final : public TrayIconPeer {
 public:
  Win32TrayIconPeer(Win32Platform& platform, uint64_t ownerHandle, const TrayIconSettings& settings);
  ~Win32TrayIconPeer() override;

  void SetTip(const std::string& tipGbk) override;
  bool IsShown() const override { return shown_; }

  // Puts the icon into the notification area, again after the taskbar restarted.
  void Add();
  // A mouse message of the shell's about this icon.
  void OnMouse(UINT mouseMessage);

 private:
  NOTIFYICONDATAW Data(UINT flags) const;

  Win32Platform& platform_;
  uint64_t ownerHandle_;
  unsigned id_;
  unsigned callbackMessage_;
  UINT number_;
  HICON icon_ = nullptr;
  std::wstring tip_;
  bool shown_ = false;
};

}  // namespace mc
