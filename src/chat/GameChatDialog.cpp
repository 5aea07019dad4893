/*
 * Builds a chat window around a web page and carries what the page reports to the shared chat
 * state and the host. Initialisation makes the button, the frame pieces and the browser, then lays
 * the browser out, which needs the pieces' sizes. The page calls back through the script object,
 * and its reports count only while the chat state names this window. Closing hides the window and
 * keeps its browser, so Reopen can put another page in it.
 */
#include "chat/GameChatDialog.h"

#include <algorithm>

#include "chat/ChatHost.h"
#include "chat/GameChatCallback.h"
#include "platform/Canvas.h"
#include "platform/Codepage.h"
#include "platform/Platform.h"
#include "res/ChatTemplates.h"
#include "res/Texts.h"
#include "skin/Configuration.h"
#include "skin/SkinImages.h"
#include "state/ChatState.h"
#include "toolkit/Button.h"
#include "web/ScriptText.h"

namespace mc {

CGameChatDialog::CGameChatDialog(Platform& platform, const ChatContext& context)
    : Dialog(platform, res::ChatDialogTemplate()),
      context_(context),
      scriptObject_(std::make_unique<GameChatCallback>(*this)),
      drag_(*this) {}

// The children go while this object can still hear of it; the script object goes after the
// browser that hands it to the page.
CGameChatDialog::~CGameChatDialog() {
  DestroyWindow();
  browser_.reset();
  // Cleared only when it still points here, so that ending an old window does not unname another
  // one.
  if (context_.chat.chatWindow == this) context_.chat.chatWindow = nullptr;
}

bool CGameChatDialog::CreateChatWindow(const std::string& pageUrlUtf8) {
  // Stored before the window is made, because the initialisation navigates to it.
  pageUrl_ = pageUrlUtf8;
  if (!CreateModeless(nullptr)) return false;
  ModifyStyleEx(kExStyleToolWindow, kExStyleAppWindow);
  SetWindowPos(ZOrder::kTop, Rect{}, kSwpNoMove | kSwpNoSize);
  MoveWindow(Rect::At(kPosition, kWindowSize), true);
  return true;
}

bool CGameChatDialog::Reopen(const std::string& pageUrlUtf8) {
  if (!browser_ || !IsCreated()) return false;
  pageUrl_ = pageUrlUtf8;
  // Hiding also clears chatVisible, so the shared flag agrees with the window before the new page
  // loads.
  Close();
  MoveWindow(Rect::At(kPosition, kWindowSize), true);
  browser_->Navigate(Utf8ToUtf16(pageUrl_));
  return true;
}

// A step that fails ends the initialisation there; the window stays, without what the later
// steps would have made.
bool CGameChatDialog::OnInitDialog() {
  Dialog::OnInitDialog();
  Initialise();
  return true;
}

bool CGameChatDialog::Initialise() {
  titleFont_ = GetPlatform().GetMenuFont();
  titleFont_.weight = 700;
  // The size is set here because LayoutBrowser below measures the window; the top left corner
  // stays where it is.
  MoveWindow(Rect::At(GetWindowRect().TopLeft(), kWindowSize), true);
  if (!CreateCloseButton()) return false;
  std::optional<Bitmap> sheet = LoadSkinImage(context_.config, GetPlatform(), entry::kStyleSheet);
  if (!sheet) return false;
  pieces_ = CutEdgePieces(context_.config, *sheet);
  sheet.reset();
  if (!CreateBrowser()) return false;
  titleColour_ = Colour::FromColorRef(static_cast<uint32_t>(context_.config.titleColor));
  LayoutBrowser();
  return true;
}

bool CGameChatDialog::CreateCloseButton() {
  Platform& platform = GetPlatform();
  std::optional<Bitmap> normal = LoadSkinImage(context_.config, platform, "config/7_d.png");
  if (!normal) return false;
  std::optional<Bitmap> pressed = LoadSkinImage(context_.config, platform, "config/7_n.png");
  if (!pressed) return false;
  auto button = std::make_unique<CxSkinButton>(platform);
  // The button stays local until it is complete, so closeButton_ remains null after any failure.
  if (!button->Create("", kStyleChild | kStyleVisible, kCloseButtonRect, this, kCloseButtonId)) return false;
  button->SetStateBitmaps(std::move(normal), std::move(pressed), std::nullopt);
  button->SetTip(text::Gbk(text::kChatCloseTip));
  button->ShowWindow(ShowState::kShow);
  closeButton_ = std::move(button);
  return true;
}

bool CGameChatDialog::CreateBrowser() {
  browser_ = std::make_unique<CWebBrowserEx>(GetPlatform());
  if (!browser_->CreateControl(Rect{}, this, kBrowserId, true)) return false;
  browser_->Navigate(std::string("about:blank"));
  browser_->EnableHostUI();
  // The object is set before the chat page is navigated to, so that the page's script can find it
  // from the start.
  browser_->SetExternal(scriptObject_.get());
  browser_->Navigate(Utf8ToUtf16(pageUrl_));
  browser_->SetSilent(true);
  page_.AttachDocument(browser_->GetDocument());
  return true;
}

void CGameChatDialog::LayoutBrowser() {
  if (browser_) {
    const Size window = GetWindowRect().GetSize();
    const EdgeSizes& s = pieces_.sizes;
    const int left = s[kEdgeLeft].cx;
    const int top = s[kEdgeTop].cy;
    // The browser gets what the edges leave: with edges of 5 left and right, a width of 440 gives
    // 440 - 5 - 5 = 430. Edges wider than the window give 0, never a negative size.
    browser_->MoveWindow(Rect::At(Point{left, top}, Size{std::max(0, window.cx - s[kEdgeRight].cx - left),
                                                         std::max(0, window.cy - s[kEdgeBottom].cy - top)}),
                         true);
  }
  Invalidate(true);
}

bool CGameChatDialog::IsCurrentChatWindow() const { return context_.chat.chatWindow == this; }

std::string CGameChatDialog::TitleText() const { return context_.chat.agentName + text::Gbk(text::kChatTitleSuffix); }

void CGameChatDialog::AgentNameReported(const ScriptValue& name) {
  if (!IsCurrentChatWindow()) return;
  const std::optional<std::string> nameGbk = ScriptTextToGbk(name);
  if (!nameGbk) return;
  // The state takes the name first, since TitleText reads it from there for both the caption and
  // the painted title.
  context_.chat.agentName = *nameGbk;
  SetWindowText(TitleText());
  // The window's size has not changed; the invalidation inside repaints the title with the new
  // name.
  LayoutBrowser();
  context_.host.ShowAgentName(*nameGbk);
}

void CGameChatDialog::NewMessageReported() {
  if (IsCurrentChatWindow()) context_.host.StartBlinking();
}

bool CGameChatDialog::OnCommand(int id, int notifyCode) {
  if (id == kCloseButtonId && notifyCode == kButtonClicked) {
    Close();
    return true;
  }
  return Dialog::OnCommand(id, notifyCode);
}

void CGameChatDialog::OnOK() {}

void CGameChatDialog::OnCancel() { Close(); }

// The host sees each key first, and one it takes never reaches the dialog's own key handling.
bool CGameChatDialog::PreTranslateMessage(const Message& msg) {
  if (context_.host.RunFunctionKey(msg)) return true;
  return Dialog::PreTranslateMessage(msg);
}

// Nothing is destroyed: the page stays loaded and can still report a new message while the window
// is hidden.
void CGameChatDialog::Close() {
  ShowWindow(ShowState::kHide);
  context_.chat.chatVisible = false;
}

// The close button is a child: the desktop paints it after, and over, the frame.
void CGameChatDialog::OnPaint(Canvas& canvas) {
  if (IsIconic()) return;
  for (const PiecePlacement& placement : WholeFramePlacements(pieces_.sizes, GetClientRect().GetSize())) {
    const Bitmap& piece = pieces_.bitmaps[placement.piece];
    canvas.StretchBitmap(piece, Rect{0, 0, piece.Width(), piece.Height()}, placement.dest);
  }
  // Transparent text keeps the frame's top edge visible behind the title, so the frame must be
  // drawn first.
  canvas.SetBackgroundMode(BackgroundMode::kTransparent);
  canvas.SetTextColour(titleColour_);
  canvas.SetFont(titleFont_);
  canvas.TextOut(kTitleOrigin, TitleText());
}

HitTest CGameChatDialog::OnNcHitTest(Point screen) { return FrameHitTest(screen, GetWindowRect(), pieces_.sizes); }

// Returning true for every hit keeps the cursor chosen here.
bool CGameChatDialog::OnSetCursor(HitTest hit) {
  SetCursor(SizingCursorOf(hit));
  return true;
}

void CGameChatDialog::OnLButtonDown(unsigned flags, Point point) {
  drag_.ButtonDown();
  Dialog::OnLButtonDown(flags, point);
}

void CGameChatDialog::OnLButtonUp(unsigned flags, Point point) {
  drag_.ButtonUp();
  Dialog::OnLButtonUp(flags, point);
}

// The window moves by its whole client area, the title band included.
void CGameChatDialog::OnMouseMove(unsigned flags, Point point) {
  // The dialog gets the move only when the drag has not used it.
  if (drag_.MouseMove(flags, point, DragAllowed::kYes)) return;
  Dialog::OnMouseMove(flags, point);
}

}  // namespace mc
