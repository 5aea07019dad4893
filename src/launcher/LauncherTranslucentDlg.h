#pragma once

#include <memory>
#include <string>

#include "launcher/LauncherContext.h"
#include "platform/Bitmap.h"
#include "ui/TranslucentDialog.h"

namespace mc {

class CLauncherStandardDlg;

// The launcher: the operator's artwork as a translucent window, with the companion that carries
// the link buttons and the login page over it. Its run ends when the page hands over the game's
// address (GameUrl() holds it then) or the user closes it (GameUrl() stays empty).
class CLauncherTranslucentDlg : public CTranslucentDialog {
 public:
  CLauncherTranslucentDlg(Platform& platform, const LauncherContext& context, Bitmap background);
  ~CLauncherTranslucentDlg() override;

  // The game's address the login page headed for; empty while it has not.
  const std::string& GameUrl() const { return gameUrl_; }

  // The companion, once the window has been created; owned by the base class.
  CLauncherStandardDlg* LauncherCompanion() const { return companion_; }

 protected:
  std::unique_ptr<CStandardDialog> CreateCompanion() override;
  void PrepareElements() override {}
  bool OnInitDialog() override;
  // Keys that would act as shortcuts never reach the windows or the page: F1 to F12 and any key
  // with Ctrl or Shift held are dropped; Enter and Escape pass on without closing the launcher.
  bool PreTranslateMessage(const Message& msg) override;

 private:
  LauncherContext context_;
  std::string gameUrl_;
  CLauncherStandardDlg* companion_ = nullptr;
};

}  // namespace mc
