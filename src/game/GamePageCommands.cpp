// What the game page's commands do to the game window.
#include "game/GameDialog.h"
#include "platform/MessageBox.h"

namespace mc {

// The plain OK ending, without the close question.
void CGameDialog::EndAtOnce() { EndDialog(kIdOk); }

// Only the painted title changes; the taskbar keeps the configured one.
void CGameDialog::SetTitleSuffix(const std::string& textGbk) {
  titleBar_.SetTitleSuffix(textGbk);
  LayoutControls();
  if (browser_) {
    browser_->Invalidate(true);
    browser_->UpdateWindow();
  }
}

}  // namespace mc
