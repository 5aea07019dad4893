// The game window's title band: the configured row of title-bar buttons from the sprite sheet,
// the title and the welcome line, the logo, the account-bar toggle, and the chat button with
// its blinking.
#include "game/TitleBar.h"

#include <algorithm>
#include <climits>

#include "game/WelcomeLine.h"
#include "platform/Canvas.h"
#include "platform/Platform.h"
#include "res/Texts.h"
#include "skin/ConfigSchema.h"
#include "skin/Configuration.h"
#include "skin/ControlBounds.h"
#include "skin/SkinImages.h"
#include "state/AccountState.h"
#include "state/ChatState.h"
#include "toolkit/Dialog.h"

namespace mc {
namespace {

constexpr Colour kWhite{255, 255, 255};
constexpr int kToggleGap = 10;
constexpr int kFar = 1 << 20;  // a text's clip rectangle reaches this far down

// The left edge of the first shown control of `controls` right of `left` that reaches into the
// rows from `top` to `bottom`, or `end` when none does.
int RowEnd(const std::vector<const Window*>& controls, int end, int left, int top, int bottom) {
  for (const Window* control : controls) {
    if (control == nullptr || !control->IsWindowVisible()) continue;
    const Rect rect = control->GetWindowRect();
    if (rect.left >= left && rect.top < bottom && rect.bottom > top) end = std::min(end, rect.left);
  }
  return end;
}

void ShowIf(Window* window, ShowState state) {
  if (window != nullptr) window->ShowWindow(state);
}

}  // namespace

GameTitleBar::GameTitleBar(Dialog& window, const GameContext& context) : window_(window), context_(context) {}

void GameTitleBar::LoadFonts() {
  Platform& platform = window_.GetPlatform();
  titleFont_ = platform.GetMenuFont();
  titleFont_.weight = 700;
  welcomeFont_ = titleFont_;
  welcomeCharWidth_ = platform.GetFontMetrics(welcomeFont_).averageCharWidth;
}

bool GameTitleBar::Create(const Bitmap& sheet, const Rect& workArea) {
  if (!CreateButtons(sheet, workArea)) return false;
  if (!CreateAccountBarToggle()) return false;
  if (!CreateChatButton()) return false;
  if (!CreateLogo()) return false;
  const Configuration& config = context_.config;
  titleText_ = CutToField(config.title, kTitleField);
  titleColour_ = Colour::FromColorRef(static_cast<uint32_t>(config.titleColor));
  return true;
}

// An entry whose picture names no rectangle of the configuration gets no button; the others
// keep their places, which come from their own entries.
bool GameTitleBar::CreateButtons(const Bitmap& sheet, const Rect& work) {
  const Configuration& config = context_.config;
  for (size_t e = 0; e < config.gameButtons.size(); ++e) {
    const GameButtonEntry& entry = config.gameButtons[e];
    if (entry.image < 1 || entry.image > config.picCount ||
        entry.image > static_cast<int32_t>(config.pictures.size())) {
      continue;
    }
    const PictureEntry& picture = config.pictures[static_cast<size_t>(entry.image - 1)];
    auto button = std::make_unique<CxSkinButton>(window_.GetPlatform());
    const Rect provisional = ControlRect(SaturatingAdd(work.right, entry.x), SaturatingAdd(work.top, entry.y),
                                         picture.width, picture.height);
    if (!button->Create(entry.title, kStyleChild | kStyleVisible, provisional, &window_,
                        SaturatingAdd(kTitleButtonIdBase, entry.type))) {
      return false;
    }
    // Normal, pressed and hover pictures lie one below the other, `interval` apart.
    const int step = SaturatingAdd(picture.height, picture.interval);
    const auto cut = [&](int index) {
      const int y =
          SaturatingAdd(picture.y, static_cast<int>(std::clamp<int64_t>(int64_t{step} * index, INT32_MIN, INT32_MAX)));
      return ChargedCutOut(config, sheet, picture.x, y, picture.width, picture.height);
    };
    button->linkType = static_cast<uint8_t>(entry.type);
    button->SetStateBitmaps(cut(0), cut(1), cut(2));
    if (entry.type == kKindLink || entry.type == kKindServiceLink) button->SetLinkUrl(entry.url);
    if (!entry.tips.empty()) button->SetTip(entry.tips);
    button->textColour = Colour::FromColorRef(static_cast<uint32_t>(entry.color));
    button->entryNumber = static_cast<int32_t>(e);
    buttons_.push_back(std::move(button));
  }
  return true;
}

// A fixed button of the band from two pictures of the skin, normal and pressed, without a link;
// its button is null when a picture is missing or the button could not be made.
GameTitleBar::FixedButton GameTitleBar::MakeFixedButton(const char* normalEntry, const char* pressedEntry,
                                                        const Rect& rect, int id, std::string_view tipUtf8) {
  Platform& platform = window_.GetPlatform();
  std::optional<Bitmap> normal = LoadSkinImage(context_.config, platform, normalEntry);
  if (!normal) return {};
  std::optional<Bitmap> pressed = LoadSkinImage(context_.config, platform, pressedEntry);
  if (!pressed) return {};
  auto button = std::make_unique<CxSkinButton>(platform);
  if (!button->Create("", kStyleChild | kStyleVisible, rect, &window_, id)) return {};
  const Size size{normal->Width(), normal->Height()};
  button->SetStateBitmaps(std::move(normal), std::move(pressed), std::nullopt);
  button->linkType = 0;
  button->SetTip(text::Gbk(tipUtf8));
  return {std::move(button), size};
}

bool GameTitleBar::CreateAccountBarToggle() {
  FixedButton made = MakeFixedButton("config/login_d.png", "config/login_n.png", Rect{300, 5, 330, 30},
                                     kAccountBarToggleId, text::kAccountBarToggleTip);
  if (!made.button) return false;
  toggleSize_ = made.normalSize;
  toggle_ = std::move(made.button);
  return true;
}

bool GameTitleBar::CreateChatButton() {
  FixedButton made =
      MakeFixedButton("config/mm_d.png", "config/mm_n.png", Rect{400, 5, 500, 20}, kChatButtonId, text::kChatButtonTip);
  if (!made.button) return false;
  made.button->textColour = kWhite;
  made.button->ShowWindow(ShowState::kHide);
  blinkPhase_ = false;
  chatButton_ = std::move(made.button);
  return true;
}

bool GameTitleBar::CreateLogo() {
  std::optional<Bitmap> image = LoadSkinImage(context_.config, window_.GetPlatform(), entry::kLogo);
  if (!image) return false;
  logo_ = std::make_unique<StaticPicture>(window_.GetPlatform());
  const Configuration& config = context_.config;
  if (!logo_->Create(ControlRect(config.logx, config.logy, image->Width(), image->Height()), &window_, kLogoId, true)) {
    return false;
  }
  logo_->SetBitmap(std::move(*image));
  return true;
}

void GameTitleBar::Layout(int windowWidth, FrameState state, int rightSide) {
  const Configuration& config = context_.config;
  for (const auto& button : buttons_) {
    const GameButtonEntry& entry = config.gameButtons[static_cast<size_t>(button->entryNumber)];
    const PictureEntry& picture = config.pictures[static_cast<size_t>(entry.image - 1)];
    button->MoveWindow(TitleButtonRect(entry, picture, windowWidth, state == FrameState::kMaximised, rightSide), false);
  }
  if (chatButton_) chatButton_->MoveWindow(Rect::At(Point{windowWidth - 400, 3}, Size{100, 20}), true);
}

std::string GameTitleBar::WelcomeLine() const {
  return FormatWelcomeLine(context_.config.loginDesc, context_.account.user_name);
}

// The line, and the toggle after it, end before the first control on their row to the right
// (a title-bar button, the chat button), else before `rightEnd`: a long name is cut, so the
// toggle stays on the window where it can be clicked.
void GameTitleBar::Paint(Canvas& canvas, int rightEnd) {
  const Configuration& config = context_.config;
  canvas.SetBackgroundMode(BackgroundMode::kTransparent);
  canvas.SetTextColour(titleColour_);
  canvas.SetFont(titleFont_);
  canvas.TextOut(Point{config.titlex, config.titley}, titleText_);
  const Point lineAt{config.loginDescX, config.loginDescY};
  const int rowTop = SaturatingAdd(lineAt.y, -1);
  const int rowBottom = SaturatingAdd(rowTop, std::max(toggle_ ? toggleSize_.cy : 0, welcomeFont_.heightPx));
  std::vector<const Window*> row{chatButton_.get()};
  for (const auto& button : buttons_) row.push_back(button.get());
  const int end = RowEnd(row, rightEnd, lineAt.x, rowTop, rowBottom);
  const int64_t room = int64_t{end} - lineAt.x - (toggle_ ? kToggleGap + toggleSize_.cx : 0);
  const size_t fits = room > 0 && welcomeCharWidth_ > 0 ? static_cast<size_t>(room / welcomeCharWidth_) : 0;
  const std::string welcome = FitWelcomeLine(WelcomeLine(), fits);
  const int64_t width = static_cast<int64_t>(welcome.size()) * welcomeCharWidth_;
  const int toggleLeft =
      SaturatingAdd(SaturatingAdd(lineAt.x, static_cast<int>(std::min<int64_t>(width, kMaxControlOffset))), kToggleGap);
  canvas.SetFont(welcomeFont_);
  // Characters wider than the average stop where the toggle begins, never run under it.
  const int clipRight = std::max(lineAt.x, std::min(toggleLeft, end));
  canvas.DrawText(welcome, Rect{lineAt.x, lineAt.y, clipRight, SaturatingAdd(lineAt.y, kFar)}, kTextSingleLine);
  if (toggle_) toggle_->MoveWindow(ControlRect(toggleLeft, rowTop, toggleSize_.cx, toggleSize_.cy), true);
}

CxSkinButton* GameTitleBar::FirstButtonOfKind(int kind) const {
  for (const auto& button : buttons_) {
    if (context_.config.gameButtons[static_cast<size_t>(button->entryNumber)].type == kind) return button.get();
  }
  return nullptr;
}

void GameTitleBar::ShowChatButtonIfNamed() {
  if (chatButton_ && !context_.chat.agentName.empty()) chatButton_->ShowWindow(ShowState::kShowNormal);
}

void GameTitleBar::ShowMaximised() {
  ShowIf(FirstButtonOfKind(kKindRestore), ShowState::kShowNormal);
  ShowIf(toggle_.get(), ShowState::kShowNormal);
  ShowChatButtonIfNamed();
  ShowIf(FirstButtonOfKind(kKindMaximise), ShowState::kHide);
}

void GameTitleBar::ShowRestored() {
  ShowIf(FirstButtonOfKind(kKindRestore), ShowState::kHide);
  ShowIf(FirstButtonOfKind(kKindMaximise), ShowState::kShowNormal);
}

void GameTitleBar::HideForFullScreen() {
  hidden_ = true;
  ShowIf(chatButton_.get(), ShowState::kHide);
  ShowIf(toggle_.get(), ShowState::kHide);
  for (const auto& button : buttons_) button->ShowWindow(ShowState::kHide);
  ShowIf(logo_.get(), ShowState::kHide);
}

void GameTitleBar::ShowAfterFullScreen() {
  hidden_ = false;
  ShowIf(toggle_.get(), ShowState::kShowNormal);
  ShowChatButtonIfNamed();
  for (const auto& button : buttons_) button->ShowWindow(ShowState::kShowNormal);
  ShowIf(logo_.get(), ShowState::kShowNormal);
}

void GameTitleBar::ShowAgentName(const std::string& nameGbk) {
  context_.chat.agentName = nameGbk;
  if (chatButton_) {
    chatButton_->SetWindowText(nameGbk);
    // Full screen keeps the band's buttons hidden; leaving it shows this one, named now.
    if (!hidden_) chatButton_->ShowWindow(ShowState::kShowNormal);
    chatButton_->Invalidate(true);
  }
  blinkPhase_ = true;
  window_.Invalidate(true);
}

// The timer runs only while the button blinks: a window that waits for nothing stays asleep.
void GameTitleBar::StartBlinking() {
  blink_ = true;
  window_.SetTimer(kBlinkTimerId, kBlinkTickMs);
}

bool GameTitleBar::OnTimer(int id) {
  if (id != kBlinkTimerId) return false;
  const uint32_t now = window_.GetPlatform().TickCount();
  if (!nextBlink_) nextBlink_ = now;
  if (!blink_) {
    window_.KillTimer(kBlinkTimerId);
    return true;
  }
  // Compared as the tick count is, so the 32-bit wrap after 49 days changes nothing.
  if (static_cast<int32_t>(now - *nextBlink_) > 0) {
    nextBlink_ = now + kBlinkPeriodMs;
    Blink();
  }
  return true;
}

void GameTitleBar::Blink() {
  blinkPhase_ = !blinkPhase_;
  if (!chatButton_) return;
  chatButton_->SetWindowText(blinkPhase_ ? context_.chat.agentName : std::string());
  chatButton_->Invalidate(true);
}

void GameTitleBar::ChatButtonClicked() {
  blink_ = false;
  window_.KillTimer(kBlinkTimerId);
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

// The page writes "&" as ";" so that its own query survives the trip.
void GameTitleBar::SetServiceLink(const std::string& linkGbk) {
  CxSkinButton* button = FirstButtonOfKind(kKindServiceLink);
  if (button == nullptr) return;
  std::string link = linkGbk;
  std::replace(link.begin(), link.end(), ';', '&');
  button->SetLinkUrl(link);
}

// Only the painted title changes; the taskbar keeps the configured one.
void GameTitleBar::SetTitleSuffix(const std::string& textGbk) {
  titleText_ = CutGbk(context_.config.title + "-" + textGbk, kTitleField - 1);
}

}  // namespace mc
