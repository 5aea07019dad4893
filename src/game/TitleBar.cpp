// The game window's title-bar buttons: the configured row from the sprite sheet, the
// account-bar toggle, and the chat button with its blinking.
#include "game/GameDialog.h"

#include <algorithm>
#include <climits>

#include "platform/Platform.h"
#include "res/Texts.h"
#include "skin/ControlBounds.h"
#include "skin/Configuration.h"
#include "skin/SkinImages.h"
#include "state/ChatState.h"

namespace mc {
namespace {

constexpr Colour kWhite{255, 255, 255};

}  // namespace

// An entry whose picture names no rectangle of the configuration gets no button; the others
// keep their places, which come from their own entries.
bool CGameDialog::CreateTitleButtons(const Bitmap& sheet, const Rect& work) {
  const Configuration& config = context_.config;
  for (size_t e = 0; e < config.gameButtons.size(); ++e) {
    const GameButtonEntry& entry = config.gameButtons[e];
    if (entry.image < 1 || entry.image > config.picCount || entry.image > static_cast<int32_t>(config.pictures.size())) {
      continue;
    }
    const PictureEntry& picture = config.pictures[static_cast<size_t>(entry.image - 1)];
    auto button = std::make_unique<CxSkinButton>(GetPlatform());
    const Rect provisional =
        ControlRect(SaturatingAdd(work.right, entry.x), SaturatingAdd(work.top, entry.y), picture.width, picture.height);
    if (!button->Create(entry.title, kStyleChild | kStyleVisible, provisional, this,
                        SaturatingAdd(kTitleButtonIdBase, entry.type))) {
      return false;
    }
    // Normal, pressed and hover pictures lie one below the other, `interval` apart.
    const int step = SaturatingAdd(picture.height, picture.interval);
    const auto cut = [&](int index) {
      const int y = SaturatingAdd(picture.y, static_cast<int>(std::clamp<int64_t>(int64_t{step} * index, INT32_MIN, INT32_MAX)));
      return ChargedCutOut(config, sheet, picture.x, y, picture.width, picture.height);
    };
    button->linkType = static_cast<uint8_t>(entry.type);
    button->SetStateBitmaps(cut(0), cut(1), cut(2));
    if (entry.type == kKindLink || entry.type == kKindServiceLink) button->SetLinkUrl(entry.url);
    if (!entry.tips.empty()) button->SetTip(entry.tips);
    button->textColour = Colour::FromColorRef(static_cast<uint32_t>(entry.color));
    button->entryNumber = static_cast<int32_t>(e);
    titleButtons_.push_back(std::move(button));
  }
  return true;
}

bool CGameDialog::CreateAccountBarToggle() {
  Platform& platform = GetPlatform();
  std::optional<Bitmap> normal = LoadSkinImage(context_.config, platform, "config/login_d.png");
  if (!normal) return false;
  std::optional<Bitmap> pressed = LoadSkinImage(context_.config, platform, "config/login_n.png");
  if (!pressed) return false;
  auto button = std::make_unique<CxSkinButton>(platform);
  if (!button->Create("", kStyleChild | kStyleVisible, Rect{300, 5, 330, 30}, this, kAccountBarToggleId)) return false;
  toggleSize_ = Size{normal->Width(), normal->Height()};
  button->SetStateBitmaps(std::move(normal), std::move(pressed), std::nullopt);
  button->linkType = 0;
  button->SetTip(text::Gbk(text::kAccountBarToggleTip));
  toggle_ = std::move(button);
  return true;
}

bool CGameDialog::CreateChatButton() {
  Platform& platform = GetPlatform();
  std::optional<Bitmap> normal = LoadSkinImage(context_.config, platform, "config/mm_d.png");
  if (!normal) return false;
  std::optional<Bitmap> pressed = LoadSkinImage(context_.config, platform, "config/mm_n.png");
  if (!pressed) return false;
  auto button = std::make_unique<CxSkinButton>(platform);
  if (!button->Create("", kStyleChild | kStyleVisible, Rect{400, 5, 500, 20}, this, kChatButtonId)) return false;
  button->SetStateBitmaps(std::move(normal), std::move(pressed), std::nullopt);
  button->linkType = 0;
  button->textColour = kWhite;
  button->SetTip(text::Gbk(text::kChatButtonTip));
  button->ShowWindow(ShowState::kHide);
  blinkPhase_ = false;
  chatButton_ = std::move(button);
  return true;
}

void CGameDialog::ShowAgentName(const std::string& nameGbk) {
  context_.chat.agentName = nameGbk;
  if (chatButton_) {
    chatButton_->SetWindowText(nameGbk);
    // Full screen keeps the title band's buttons hidden; leaving it shows this one, named now.
    if (!fullScreen_) chatButton_->ShowWindow(ShowState::kShowNormal);
    chatButton_->Invalidate(true);
  }
  blinkPhase_ = true;
  Invalidate(true);
}

// The timer runs only while the button blinks: a window that waits for nothing stays asleep.
void CGameDialog::StartBlinking() {
  blink_ = true;
  SetTimer(kBlinkTimerId, kBlinkTickMs);
}

void CGameDialog::OnTimer(int id) {
  Dialog::OnTimer(id);
  if (id != kBlinkTimerId) return;
  const uint32_t now = GetPlatform().TickCount();
  if (!nextBlink_) nextBlink_ = now;
  if (!blink_) {
    KillTimer(kBlinkTimerId);
    return;
  }
  // Compared as the tick count is, so the 32-bit wrap after 49 days changes nothing.
  if (static_cast<int32_t>(now - *nextBlink_) > 0) {
    nextBlink_ = now + kBlinkPeriodMs;
    Blink();
  }
}

void CGameDialog::Blink() {
  blinkPhase_ = !blinkPhase_;
  if (!chatButton_) return;
  chatButton_->SetWindowText(blinkPhase_ ? context_.chat.agentName : std::string());
  chatButton_->Invalidate(true);
}

void CGameDialog::ChatButtonClicked() {
  blink_ = false;
  KillTimer(kBlinkTimerId);
  if (chatButton_) {
    chatButton_->SetWindowText(context_.chat.agentName);
    chatButton_->Invalidate(true);
    chatButton_->ShowWindow(ShowState::kShowNormal);
  }
  ChatState& chat = context_.chat;
  chat.chatVisible = !chat.chatVisible;
  if (chat.chatWindow == nullptr) return;
  if (chat.chatVisible) {
    chat.chatWindow->ShowWindow(ShowState::kShowNormal);
    chat.chatWindow->SetWindowPos(ZOrder::kTop, Rect{}, kSwpNoMove | kSwpNoSize);
    chat.chatWindow->SetFocus();
  } else {
    chat.chatWindow->ShowWindow(ShowState::kHide);
  }
}

}  // namespace mc
