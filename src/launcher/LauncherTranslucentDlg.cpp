#include "launcher/LauncherTranslucentDlg.h"

#include "launcher/LauncherStandardDlg.h"
#include "platform/Timeline.h"

namespace mc {

CLauncherTranslucentDlg::CLauncherTranslucentDlg(Platform& platform, const LauncherContext& context, Bitmap background)
    : CTranslucentDialog(platform, std::move(background)), context_(context) {}

CLauncherTranslucentDlg::~CLauncherTranslucentDlg() = default;

std::unique_ptr<CStandardDialog> CLauncherTranslucentDlg::CreateCompanion() {
  auto companion = std::make_unique<CLauncherStandardDlg>(GetPlatform(), context_, gameUrl_, this);
  companion->SetTranslucentOwner(this);
  companion_ = companion.get();
  return companion;
}

// The artwork is rendered once and nothing is drawn over it later: the desktop keeps the layer,
// and the decoded picture goes.
bool CLauncherTranslucentDlg::OnInitDialog() {
  const bool result = CTranslucentDialog::OnInitDialog();
  ReleaseBackground();
  TimelineMark("launcher built");
  return result;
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
