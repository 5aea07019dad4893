// The game window: its object, its initialisation and the commands of its buttons, which it
// hands to its parts.
#include "game/GameDialog.h"

#include <algorithm>

#include "chat/GameChatDialog.h"
#include "game/CommandDispatcher.h"
#include "game/GameDialogCallback.h"
#include "game/GameGeometry.h"
#include "platform/Codepage.h"
#include "platform/Platform.h"
#include "res/GameTemplates.h"
#include "skin/ConfigSchema.h"
#include "skin/Configuration.h"
#include "skin/SkinImages.h"

namespace mc {

CGameDialog::CGameDialog(Platform& platform, const GameContext& context)
    : Dialog(platform, res::GameDialogTemplate()),
      context_(context),
      scriptObject_(std::make_unique<GameDialogCallback>(*this)),
      commands_(std::make_unique<CommandDispatcher>(*this, context)),
      frame_(*this, *this, context.config),
      titleBar_(*this, context),
      windowCommands_(*this, *this, context) {}

// The children go while this object can still hear of it; the script object goes after the
// browser that hands it to the page.
CGameDialog::~CGameDialog() {
  DestroyWindow();
  browser_.reset();
}

void CGameDialog::SetGameUrl(const std::string& urlGbk) { gameUrl_ = urlGbk; }

// A step that fails ends the initialisation there; the window shows all the same, without
// what the later steps would have made.
bool CGameDialog::OnInitDialog() {
  Dialog::OnInitDialog();
  Initialise();
  return true;
}

bool CGameDialog::Initialise() {
  Platform& platform = GetPlatform();
  const Configuration& config = context_.config;

  // The chat button's timer ticks only while the button blinks (StartBlinking).
  accountBar_ = std::make_unique<LoginDlg>(platform, context_, *this);
  accountBar_->CreateBar(*this);
  icon_ = res::ProgramIcon();
  SetIcon(icon_);
  titleBar_.LoadFonts();

  const Rect work = platform.GetWorkArea();
  MoveWindow(work, true);
  const Size minimum{std::min<int32_t>(work.Width(), config.minGameWidth),
                     std::min<int32_t>(work.Height(), config.minGameHeight)};
  frame_.SetMinimumSize(minimum);
  // Desktops whose sizing loop the window cannot follow keep to the minimum themselves.
  SetMinimumSize(minimum);
  SetWindowText(config.title);

  std::optional<Bitmap> sheet = LoadSkinImage(config, platform, entry::kStyleSheet);
  if (!sheet) return false;
  frame_.SetPieces(CutEdgePieces(config, *sheet));
  if (!CreateBrowser(work)) return false;
  if (!titleBar_.Create(*sheet, work)) return false;
  ModifyStyleEx(0, kExStyleAppWindow);

  BindFunctionKeys();
  initialised_ = true;
  MaximizeWindow();
  LayoutControls();
  return true;
}

bool CGameDialog::CreateBrowser(const Rect& work) {
  const EdgeSizes& s = frame_.Sizes();
  const Rect rect{s[kEdgeLeft].cx, s[kEdgeTop].cy, work.Width() - s[kEdgeRight].cx, work.Height() - s[kEdgeBottom].cy};
  browser_ = std::make_unique<CWebBrowserEx>(GetPlatform());
  if (!browser_->CreateControl(rect, this, kBrowserId, true)) return false;
  // The account bar was made first and lies above the browser, as an earlier child does on
  // the window system.
  if (accountBar_ && accountBar_->IsCreated()) accountBar_->SetWindowPos(ZOrder::kTop, Rect{}, kSwpNoMove | kSwpNoSize);
  browser_->Navigate(std::string("about:blank"));
  browser_->EnableHostUI();
  browser_->SetExternal(scriptObject_.get());
  browser_->Navigate(gameUrl_);
  browser_->SetSilent(true);
  page_.AttachDocument(browser_->GetDocument());
  return true;
}

void CGameDialog::NavigateGame(const std::string& urlUtf8) {
  if (browser_) browser_->Navigate(Utf8ToUtf16(urlUtf8));
}

// A new process of the program's own file, then the window ends as a plain close does.
void CGameDialog::Restart() {
  Platform& platform = GetPlatform();
  platform.StartProgram(platform.ResolvePath(platform.ExecutablePath()), {});
  EndDialog(kIdOk);
}

void CGameDialog::OnOK() { OnCancel(); }

void CGameDialog::OnPostedMessage(unsigned message, uint64_t wParam, uint64_t lParam) {
  if (commands_->OnPostedMessage(message, wParam, lParam)) return;
  if (windowCommands_.OnPostedMessage(message, wParam, lParam)) return;
  Dialog::OnPostedMessage(message, wParam, lParam);
}

void CGameDialog::OnCancel() { windowCommands_.ConfirmClose(); }

bool CGameDialog::OnCommand(int id, int notifyCode) {
  if (notifyCode == kButtonClicked) {
    switch (id) {
      case GameTitleBar::kTitleButtonIdBase + GameTitleBar::kKindClose:
        OnOK();
        return true;
      case GameTitleBar::kTitleButtonIdBase + GameTitleBar::kKindMaximise:
        MaximizeWindow();
        return true;
      case GameTitleBar::kTitleButtonIdBase + GameTitleBar::kKindMinimise:
        ShowWindow(ShowState::kMinimize);
        return true;
      case GameTitleBar::kTitleButtonIdBase + GameTitleBar::kKindBossKey:
        HideToTray();
        return true;
      case GameTitleBar::kTitleButtonIdBase + GameTitleBar::kKindRestore:
        RestoreWindow();
        return true;
      case GameTitleBar::kTitleButtonIdBase + GameTitleBar::kKindSettings:
        ShowSettingsMenu();
        return true;
      case GameTitleBar::kAccountBarToggleId:
        ToggleAccountBar();
        return true;
      case GameTitleBar::kChatButtonId:
        titleBar_.ChatButtonClicked();
        return true;
      default:
        break;
    }
  }
  if (windowCommands_.RunMenuCommand(id)) return true;
  return Dialog::OnCommand(id, notifyCode);
}

bool CGameDialog::PreTranslateMessage(const Message& msg) {
  if (msg.kind == MessageKind::kKeyDown && (msg.key == kVkReturn || msg.key == kVkEscape)) return false;
  if (RunFunctionKey(msg)) return true;
  if (frame_.OnDoubleClick(msg)) return true;
  return Dialog::PreTranslateMessage(msg);
}

void CGameDialog::RefreshPage() {
  if (browser_) browser_->Refresh();
}

void CGameDialog::ToggleAccountBar() {
  if (accountBar_) accountBar_->ShowWindow(accountBarShown_ ? ShowState::kHide : ShowState::kShowNormal);
  accountBarShown_ = !accountBarShown_;
}

}  // namespace mc
