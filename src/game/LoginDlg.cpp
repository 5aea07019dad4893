#include "game/LoginDlg.h"

#include <string_view>

#include "game/BackgroundRequest.h"
#include "game/HttpText.h"
#include "game/ServerName.h"
#include "platform/Canvas.h"
#include "platform/Codepage.h"
#include "platform/Platform.h"
#include "res/GameTemplates.h"
#include "res/Texts.h"
#include "skin/ControlBounds.h"
#include "skin/SkinImages.h"
#include "state/AccountState.h"
#include "toolkit/ComboBox.h"
#include "toolkit/Edit.h"

namespace mc {
namespace {

constexpr Colour kServerFieldText{240, 240, 255};

// Whether `text` is well-formed UTF-8: every character in its shortest form, no surrogate
// halves, nothing beyond U+10FFFF.
bool IsWellFormedUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    unsigned char low = 0x80;  // the range of the second byte
    unsigned char high = 0xBF;
    if (lead < 0x80)
      length = 1;
    else if (lead >= 0xC2 && lead <= 0xDF)
      length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;   // shorter forms
      if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
    } else {
      return false;
    }
    if (text.size() - i < length) return false;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

// One conversion, straight to GBK, for what UTF-16 would give on the way. (A list of tens of
// thousands of names took minutes when each went through UTF-16 and back: the C library then
// loads and unloads its converters over and over.)
std::string ServiceNameForDisplay(const std::string& utf8) {
  if (!IsWellFormedUtf8(utf8)) return {};
  return Utf8ToGbk(utf8);
}

LoginDlg::LoginDlg(Platform& platform, const GameContext& context, AccountBarHost& host)
    : Dialog(platform, res::AccountBarTemplate()), context_(context), host_(host) {}

// The buttons go while this object can still hear of it.
LoginDlg::~LoginDlg() {
  if (logoutRequest_) logoutRequest_->Abandon();
  DestroyWindow();
}

bool LoginDlg::CreateBar(Window& game) { return CreateModeless(&game); }

Edit* LoginDlg::ServerField() const { return dynamic_cast<Edit*>(GetDlgItem(kServerFieldId)); }

ComboBox* LoginDlg::ServerList() const { return dynamic_cast<ComboBox*>(GetDlgItem(kServerListId)); }

bool LoginDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  RefreshAccountBar();
  if (!CreateLogoutButton()) return true;
  if (!CreateChangeServerButton()) return true;
  LoadBackground();
  return true;
}

bool LoginDlg::CreateLogoutButton() {
  Platform& platform = GetPlatform();
  std::optional<Bitmap> normal = LoadSkinImage(context_.config, platform, "config/unregister_d.png");
  if (!normal) return false;
  std::optional<Bitmap> pressed = LoadSkinImage(context_.config, platform, "config/unregister_n.png");
  if (!pressed) return false;
  auto button = std::make_unique<CxSkinButton>(platform);
  if (!button->Create("", kStyleChild | kStyleVisible, Rect{250, 10, 300, 40}, this, kLogoutId)) return false;
  button->SetStateBitmaps(std::move(normal), std::move(pressed), std::nullopt);
  button->SetTip(text::Gbk(text::kLogoutTip));
  button->ShowWindow(ShowState::kShow);
  logout_ = std::move(button);
  return true;
}

bool LoginDlg::CreateChangeServerButton() {
  Platform& platform = GetPlatform();
  std::optional<Bitmap> normal = LoadSkinImage(context_.config, platform, "config/change_server_d.png");
  if (!normal) return false;
  std::optional<Bitmap> pressed = LoadSkinImage(context_.config, platform, "config/change_server_n.png");
  if (!pressed) return false;
  auto button = std::make_unique<CxSkinButton>(platform);
  const Rect rect = ControlRect(240, 34, normal->Width(), normal->Height());
  if (!button->Create("", kStyleChild | kStyleVisible, rect, this, kChangeServerId)) return false;
  button->SetStateBitmaps(std::move(normal), std::move(pressed), std::nullopt);
  button->SetTip(text::Gbk(text::kChangeServerTip));
  button->ShowWindow(ShowState::kShow);
  changeServer_ = std::move(button);
  return true;
}

// The bar is exactly as large as its background.
bool LoginDlg::LoadBackground() {
  background_ = LoadSkinImage(context_.config, GetPlatform(), "config/login_bg.png");
  if (!background_) return false;
  MoveWindow(ControlRect(kOrigin.x, kOrigin.y, background_->Width(), background_->Height()), true);
  return true;
}

void LoginDlg::RefreshAccountBar() {
  const AccountState& account = context_.account;
  if (Edit* field = ServerField()) field->SetText(ServiceNameForDisplay(account.serverName));
  ComboBox* list = ServerList();
  if (list == nullptr) return;
  list->ResetContent();
  int current = -1;
  for (size_t i = 0; i < account.serverList.size(); ++i) {
    const ServerEntry& entry = account.serverList[i];
    if (entry.server_name == account.serverName) current = static_cast<int>(i);  // the last match wins
    list->AddString(ServiceNameForDisplay(entry.server_name));
  }
  if (current >= 0) list->SetCurSel(current);
}

bool LoginDlg::OnCommand(int id, int notifyCode) {
  if (id == kChangeServerId && notifyCode == kButtonClicked) {
    ChangeServer();
    return true;
  }
  if (id == kLogoutId && notifyCode == kButtonClicked) {
    Logout();
    return true;
  }
  return Dialog::OnCommand(id, notifyCode);
}

// Only the list's choice counts. The server field shows the new name at the next refresh.
void LoginDlg::ChangeServer() {
  const ComboBox* list = ServerList();
  const int chosen = list != nullptr ? list->GetCurSel() : -1;
  const std::vector<ServerEntry>& servers = context_.account.serverList;
  if (chosen < 0 || static_cast<size_t>(chosen) >= servers.size()) return;
  const ServerEntry entry = servers[static_cast<size_t>(chosen)];
  if (entry.server_name.empty() || entry.server_url.empty()) return;
  SetServerName(context_.account, entry.server_name);
  host_.NavigateGame(entry.server_url);
}

// The operator hears of the logout if it can; the restart happens either way, once the service
// has answered or the request has failed. The request runs beside the window, which goes on
// painting and answering meanwhile; another click while it runs changes nothing.
void LoginDlg::Logout() {
  if (logoutRequest_) return;
  logoutRequest_ = BackgroundRequest::Start(GetPlatform(), GetSafeHandle(), kLogoutAnswerMessage, 0,
                                            context_.account.logout_url, AccountRequestOptions());
}

void LoginDlg::OnPostedMessage(unsigned message, uint64_t wParam, uint64_t lParam) {
  if (message != kLogoutAnswerMessage) return Dialog::OnPostedMessage(message, wParam, lParam);
  if (!logoutRequest_ || !logoutRequest_->Take()) return;
  logoutRequest_.reset();
  host_.Restart();
}

void LoginDlg::OnPaint(Canvas& canvas) {
  if (background_)
    canvas.CopyBitmap(*background_, Point{0, 0}, Rect{0, 0, background_->Width(), background_->Height()});
}

Colour LoginDlg::OnCtlColor(Canvas* canvas, Window* child, CtlColor kind) {
  const Colour colour = Dialog::OnCtlColor(canvas, child, kind);
  if (child != nullptr && child->GetDlgCtrlID() == kServerFieldId && canvas != nullptr) {
    canvas->SetTextColour(kServerFieldText);
    canvas->SetBackgroundMode(BackgroundMode::kTransparent);
  }
  return colour;
}

}  // namespace mc
