#pragma once

#include <memory>

#include "platform/Bitmap.h"
#include "ui/TranslucentDialog.h"

namespace mc {

class CLauncherStandardDlg;
class LauncherApp;

// The launcher: the operator's artwork as a translucent window, with the companion that carries
// the link buttons and the login page over it. Its run ends when the page hands over the game's
// address (left in the application's game URL) or the user closes it (the game URL stays empty).
class CLauncherTranslucentDlg : public CTranslucentDialog {
 public:
  CLauncherTranslucentDlg(LauncherApp& app, Bitmap background);
  ~CLauncherTranslucentDlg() override;

  // The companion, once the window has been created; owned by the base class.
  CLauncherStandardDlg* LauncherCompanion() const { return companion_; }

 protected:
  std::unique_ptr<CStandardDialog> CreateCompanion() override;
  void PrepareElements() override {}
  // Keys that would act as shortcuts never reach the windows or the page: F1 to F12 and any key
  // with Ctrl or Shift held are dropped; Enter and Escape pass on without closing the launcher.
  bool PreTranslateMessage(const Message& msg) override;

 private:
  LauncherApp& app_;
  CLauncherStandardDlg* companion_ = nullptr;
};

}  // namespace mc
