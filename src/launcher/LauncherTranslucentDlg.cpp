#include "launcher/LauncherTranslucentDlg.h"

#include "app/LauncherApp.h"
#include "launcher/LauncherStandardDlg.h"

namespace mc {

CLauncherTranslucentDlg::CLauncherTranslucentDlg(LauncherApp& app, Bitmap background)
    : CTranslucentDialog(app.GetPlatform(), std::move(background)), app_(app) {}

CLauncherTranslucentDlg::~CLauncherTranslucentDlg() = default;

std::unique_ptr<CStandardDialog> CLauncherTranslucentDlg::CreateCompanion() {
  auto companion = std::make_unique<CLauncherStandardDlg>(app_, this);
  companion->SetTranslucentOwner(this);
  companion_ = companion.get();
  return companion;
}

bool CLauncherTranslucentDlg::PreTranslateMessage(const Message& msg) {
  if (msg.kind == MessageKind::kKeyDown) {
    // Not claimed, and kept from the dialog keys that would end the launcher.
    if (msg.key == kVkReturn || msg.key == kVkEscape) return false;
    if (msg.key >= kVkF1 && msg.key <= kVkF12) return true;
    if ((msg.flags & (kMkControl | kMkShift)) != 0) return true;
  }
  return CTranslucentDialog::PreTranslateMessage(msg);
}

}  // namespace mc
