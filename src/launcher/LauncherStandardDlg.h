#pragma once

#include <memory>
#include <string>
#include <vector>

#include "launcher/LauncherContext.h"
#include "platform/BrowserEvents.h"
#include "platform/Colour.h"
#include "platform/Geometry.h"
#include "ui/SkinButton.h"
#include "ui/StandardDialog.h"
#include "web/WebBrowserEx.h"

namespace mc {

class CLauncherTranslucentDlg;
struct LinkEntry;

// The launcher's companion: builds the link buttons and the login page from the configuration's
// link entries, shows the placeholder colour where the page will be until it has loaded, starts
// the update check, and watches every navigation of the page and its frames for the game's
// address.
class CLauncherStandardDlg : public CStandardDialog, public BrowserEventTable {
 public:
  // Control ids: buttons are 200 + their link type (so buttons of one type share an id);
  // browsers are numbered from 150 in link order.
  static constexpr int kButtonIdBase = 200;
  static constexpr int kFirstBrowserId = 150;
  static constexpr int kMinimiseId = kButtonIdBase + 2;
  static constexpr int kCloseId = kButtonIdBase + 3;
  // Link types.
  static constexpr int kLinkOpensUrl = 1;
  static constexpr int kLinkMinimises = 2;
  static constexpr int kLinkCloses = 3;
  static constexpr int kLinkPage = 4;

  // `gameUrl` receives the game's address when the page heads for it.
  CLauncherStandardDlg(Platform& platform, const LauncherContext& context, std::string& gameUrl,
                       CLauncherTranslucentDlg* owner);
  ~CLauncherStandardDlg() override;

  Colour PlaceholderColour() const { return placeholder_; }
  const std::vector<std::unique_ptr<CxSkinButton>>& Buttons() const { return buttons_; }
  const std::vector<std::unique_ptr<CWebBrowserEx>>& Browsers() const { return browsers_; }
  int LoadCount() const { return loadCount_; }
  // The rectangle of the last page link; empty while there is none.
  const Rect& PageArea() const { return pageArea_; }
  bool PageLoaded() const { return pageLoaded_; }

 protected:
  bool OnInitDialog() override;
  void OnPaint(Canvas& canvas) override;
  bool OnCommand(int id, int notifyCode) override;
  // Enter and Escape must not end the launcher: they are passed on without dialog processing.
  bool PreTranslateMessage(const Message& msg) override;
  // Outcomes of the update check: only a newer version that cannot be put in place is shown.
  void OnPostedMessage(unsigned message, uint64_t wParam, uint64_t lParam) override;

  // Events of the login page (browser 150); other browsers' events are left alone.
  void OnDocumentComplete(const BrowserEvent& event) override;
  void OnBeforeNavigate2(const BrowserEvent& event, bool& cancel) override;

 private:
  void StartUpdateCheck();
  // Makes the buttons and browsers in link order, stopping at the first that cannot be made.
  void BuildLinks();
  bool AddButton(int linkNumber, const LinkEntry& link);
  bool AddBrowser(const LinkEntry& link);
  void MinimiseBoth();
  void ConfirmClose();

  LauncherContext context_;
  std::string& gameUrl_;
  CLauncherTranslucentDlg* owner_;
  Colour placeholder_;
  std::vector<std::unique_ptr<CxSkinButton>> buttons_;
  std::vector<std::unique_ptr<CWebBrowserEx>> browsers_;
  int loadCount_ = 0;
  Rect pageArea_;
  bool pageLoaded_ = false;
};

}  // namespace mc
