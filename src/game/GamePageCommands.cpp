// What the game page's commands do to the game window.
#include <algorithm>

#include "game/GameDialog.h"
#include "game/WelcomeLine.h"
#include "platform/MessageBox.h"
#include "skin/Configuration.h"

namespace mc {

// The plain OK ending, without the close question.
void CGameDialog::EndAtOnce() { EndDialog(kIdOk); }

// The page writes "&" as ";" so that its own query survives the trip.
void CGameDialog::SetServiceLink(const std::string& linkGbk) {
  CxSkinButton* button = FirstButtonOfKind(kKindServiceLink);
  if (button == nullptr) return;
  std::string link = linkGbk;
  std::replace(link.begin(), link.end(), ';', '&');
  button->SetLinkUrl(link);
}

// Only the painted title changes; the taskbar keeps the configured one.
void CGameDialog::SetTitleSuffix(const std::string& textGbk) {
  titleText_ = CutGbk(context_.config.title + "-" + textGbk, kTitleField - 1);
  LayoutControls();
  if (browser_) {
    browser_->Invalidate(true);
    browser_->UpdateWindow();
  }
}

}  // namespace mc
