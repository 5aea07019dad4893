#include "launcher/LauncherStandardDlg.h"

#include <optional>
#include <string>

#include "launcher/GameAddress.h"
#include "launcher/LauncherTranslucentDlg.h"
#include "platform/Canvas.h"
#include "platform/Codepage.h"
#include "platform/MessageBox.h"
#include "platform/Platform.h"
#include "platform/Timeline.h"
#include "res/DialogTemplates.h"
#include "skin/Configuration.h"
#include "skin/ControlBounds.h"
#include "skin/SkinImages.h"
#include "update/UpdateNotice.h"
#include "update/UpdateWorker.h"

namespace mc {
namespace {

constexpr Colour kKeyColour{0, 255, 0};
// OK and Cancel with Cancel as the default, above every other window.
constexpr unsigned kCloseQuestion = kMbOkCancel | kMbDefButton2 | kMbSystemModal | kMbTaskModal;

}  // namespace

CLauncherStandardDlg::CLauncherStandardDlg(Platform& platform, const LauncherContext& context, std::string& gameUrl,
                                           CLauncherTranslucentDlg* owner)
    : CStandardDialog(platform, res::LauncherCompanionTemplate(), owner, kKeyColour),
      context_(context),
      gameUrl_(gameUrl),
      owner_(owner) {}

// The children go while this object can still hear of it; the objects go with the vectors.
CLauncherStandardDlg::~CLauncherStandardDlg() { DestroyWindow(); }

bool CLauncherStandardDlg::OnInitDialog() {
  CStandardDialog::OnInitDialog();
  loadCount_ = 0;
  StartUpdateCheck();
  if (TranslucentOwner() == nullptr) return true;

  const Configuration& config = context_.config;
  placeholder_ = Colour::FromColorRef(static_cast<uint32_t>(config.loginCenterColor));
  SetWindowText(config.title);
  TranslucentOwner()->SetWindowText(config.title);
  BuildLinks();
  return true;
}

// The check reports by posting to this window, which tells the player only of a newer version
// that cannot be put in place. The application holds the worker: the check goes on after the
// launcher has closed.
void CLauncherStandardDlg::StartUpdateCheck() {
  const Configuration& c = context_.config;
  context_.updateWorker.Start(
      GetPlatform(), CreateUpdateChecker(GetPlatform(), GetSafeHandle(), c.version, c.server, c.port, c.versionUrl,
                                         c.exeUrl, GetPlatform().ApplicationName()));
}

void CLauncherStandardDlg::OnPostedMessage(unsigned message, uint64_t wParam, uint64_t lParam) {
  Window* owner = TranslucentOwner() != nullptr ? static_cast<Window*>(TranslucentOwner()) : this;
  const std::string& title = context_.config.title;
  ShowUpdateNotice(GetPlatform(), owner, context_.updateWorker.Checker(), message, wParam, lParam,
                   title.empty() ? GetPlatform().ApplicationName() : title);
}

void CLauncherStandardDlg::BuildLinks() {
  const std::vector<LinkEntry>& links = context_.config.links;
  for (size_t i = 0; i < links.size(); ++i) {
    const LinkEntry& link = links[i];
    bool made = true;
    switch (link.type) {
      case kLinkOpensUrl:
      case kLinkMinimises:
      case kLinkCloses:
        made = AddButton(static_cast<int>(i) + 1, link);
        break;
      case kLinkPage:
        made = AddBrowser(link);
        break;
      default:
        break;  // not a launcher link
    }
    if (!made) return;  // what was made stays
  }
}

// A button is exactly as large as its normal picture, whatever the link's width and height say.
bool CLauncherStandardDlg::AddButton(int linkNumber, const LinkEntry& link) {
  Platform& platform = GetPlatform();
  std::optional<Bitmap> normal = LoadSkinImage(context_.config, platform, LinkImageName(linkNumber, false));
  if (!normal) return false;
  auto button = std::make_unique<CxSkinButton>(platform);
  const Rect rect = ControlRect(link.x, link.y, normal->Width(), normal->Height());
  if (!button->Create("", kStyleChild | kStyleVisible, rect, this, kButtonIdBase + link.type)) return false;
  CxSkinButton& made = *button;
  // Kept from here on, so that a button left without pictures is still owned and destroyed.
  buttons_.push_back(std::move(button));
  std::optional<Bitmap> pressed = LoadSkinImage(context_.config, platform, LinkImageName(linkNumber, true));
  if (!pressed) return false;
  made.SetStateBitmaps(std::move(normal), std::move(pressed), std::nullopt);
  made.SetLinkUrl(link.url);
  made.linkType = static_cast<uint8_t>(link.type);
  return true;
}

// The page starts hidden; the first completed document of the login page shows every browser.
bool CLauncherStandardDlg::AddBrowser(const LinkEntry& link) {
  const int id = kFirstBrowserId + static_cast<int>(browsers_.size());
  browsers_.push_back(std::make_unique<CWebBrowserEx>(GetPlatform()));
  CWebBrowserEx& browser = *browsers_.back();
  // Held to what a screen shows: a page of 32767 x 32767 would cost gigabytes.
  const Rect rect = ControlRect(link.x, link.y, link.width, link.height);
  if (!browser.CreateControl(rect, this, id, false)) return false;
  browser.Navigate(std::string("about:blank"));
  browser.EnableHostUI();
  browser.Navigate(link.url);
  if (id == kFirstBrowserId) TimelineMark("page navigation started");
  pageArea_ = rect;
  return true;
}

void CLauncherStandardDlg::OnPaint(Canvas& canvas) {
  if (!pageLoaded_ && !pageArea_.IsEmpty()) canvas.FillRect(pageArea_, placeholder_);
  CStandardDialog::OnPaint(canvas);
}

bool CLauncherStandardDlg::OnCommand(int id, int notifyCode) {
  if (notifyCode == kButtonClicked && id == kMinimiseId) {
    MinimiseBoth();
    return true;
  }
  if (notifyCode == kButtonClicked && id == kCloseId) {
    ConfirmClose();
    return true;
  }
  return CStandardDialog::OnCommand(id, notifyCode);
}

void CLauncherStandardDlg::MinimiseBoth() {
  ShowWindow(ShowState::kMinimize);
  if (owner_ != nullptr) owner_->ShowWindow(ShowState::kMinimize);
}

// OK closes both windows with no game address, which ends the application.
void CLauncherStandardDlg::ConfirmClose() {
  const int answer =
      GetPlatform().MessageBox(this, context_.config.closeMsg, GetPlatform().ApplicationName(), kCloseQuestion);
  if (answer == kIdOk) OnOK();
}

bool CLauncherStandardDlg::PreTranslateMessage(const Message& msg) {
  if (msg.kind == MessageKind::kKeyDown && (msg.key == kVkReturn || msg.key == kVkEscape)) return false;
  return CStandardDialog::PreTranslateMessage(msg);
}

void CLauncherStandardDlg::OnDocumentComplete(const BrowserEvent& event) {
  if (event.controlId != kFirstBrowserId) return;
  if (++loadCount_ != 1) return;
  pageLoaded_ = true;
  for (const auto& browser : browsers_) browser->ShowWindow(ShowState::kShow);
}

// Every navigation of the page and of its frames: one that carries the game marker hands its
// address to the application and closes the launcher. The navigation itself goes on.
void CLauncherStandardDlg::OnBeforeNavigate2(const BrowserEvent& event, bool&) {
  if (event.controlId != kFirstBrowserId) return;
  std::optional<std::string> game = GameAddressIn(Utf16ToGbk(event.url), context_.config.gameheader);
  if (!game) return;
  gameUrl_ = std::move(*game);
  OnOK();
}

}  // namespace mc
