#include "ui/SkinButton.h"

#include <algorithm>

#include "platform/Canvas.h"
#include "platform/Platform.h"

namespace mc {
namespace {

constexpr unsigned kCaptionFormat = kTextCenter | kTextVCenter | kTextSingleLine;

}  // namespace

CxSkinButton::CxSkinButton(Platform& platform)
    : Button(platform), textColour(platform.GetSysColour(SysColour::kButtonText)) {}

CxSkinButton::~CxSkinButton() = default;

void CxSkinButton::SetStateBitmaps(std::optional<Bitmap> normal, std::optional<Bitmap> pressed,
                                   std::optional<Bitmap> hover) {
  normal_ = std::move(normal);
  pushed_ = std::move(pressed);
  hover_ = std::move(hover);
}

void CxSkinButton::SetLinkUrl(const std::string& gbk) {
  linkUrl_ = gbk;
  std::replace(linkUrl_.begin(), linkUrl_.end(), ';', '&');
}

void CxSkinButton::SetTip(const std::string& gbk) {
  if (tip_.HasWindow()) {
    tip_.UpdateTipText(*this, gbk);
    return;
  }
  // Without a tooltip window the button works on without a tip.
  if (tip_.Create(*this) && tip_.AddTool(*this, GetClientRect(), gbk)) tip_.Activate(true);
}

void CxSkinButton::SetCheck(int) {
  checked_ = false;
  Invalidate(true);
}

void CxSkinButton::PreSubclassWindow() {
  const uint32_t kind = GetStyle() & 0xFFFF;
  buttonKind_ = (kind & 0x3) == 0x3 ? 2 : (kind & 0x9) == 0x9 ? 4 : 0;
  Button::PreSubclassWindow();
  ModifyStyle(0, kButtonOwnerDraw);
}

// The tooltip sees the button's mouse messages, so it can show and hide itself.
void CxSkinButton::RelayToTip(MessageKind kind, unsigned flags, Point point) {
  if (!tip_.HasWindow()) return;
  Message msg;
  msg.kind = kind;
  msg.flags = flags;
  msg.point = point;
  msg.targetId = GetDlgCtrlID();
  msg.window = this;
  tip_.RelayEvent(msg);
}

bool CxSkinButton::OnEraseBkgnd(Canvas&) { return true; }

void CxSkinButton::OnMouseMove(unsigned flags, Point point) {
  RelayToTip(MessageKind::kMouseMove, flags, point);
  if (pressed_ && HasCapture()) {
    // While held, the pushed look follows whether the pointer is over this button.
    const bool over = GetPlatform().WindowFromPoint(ClientToScreen(point)) == this;
    if (over != IsPushed()) {
      SetState(over);
      Invalidate(true);
    }
  } else if (!hovering_ && TrackMouseLeave()) {
    hovering_ = true;
    Invalidate(true);
  }
  Button::OnMouseMove(flags, point);
}

void CxSkinButton::OnMouseLeave() {
  hovering_ = false;
  Invalidate(true);
}

void CxSkinButton::OnLButtonDown(unsigned flags, Point point) {
  RelayToTip(MessageKind::kLButtonDown, flags, point);
  if (hovering_ && CancelTrackMouseLeave()) hovering_ = false;
  Button::OnLButtonDown(flags, point);
  pressed_ = true;
  // Opened on the press, whatever the release does. A failed open changes nothing.
  if (!linkUrl_.empty()) GetPlatform().ShellOpen(linkUrl_);
}

void CxSkinButton::OnLButtonUp(unsigned flags, Point point) {
  RelayToTip(MessageKind::kLButtonUp, flags, point);
  pressed_ = false;
  Button::OnLButtonUp(flags, point);
}

// A double click is two presses.
void CxSkinButton::OnLButtonDblClk(unsigned flags, Point point) { OnLButtonDown(flags, point); }

void CxSkinButton::OnKillFocus(Window* next) {
  if (HasCapture()) {
    GetPlatform().ReleaseCapture();
    pressed_ = false;
  }
  Button::OnKillFocus(next);
}

void CxSkinButton::DrawItem(const DrawItemInfo& info) {
  Platform& platform = GetPlatform();
  Canvas& canvas = info.canvas;
  canvas.SetFont(platform.GetMenuFont());

  // A held button whose pushed look no longer matches the pointer changes its state and
  // leaves the drawing to the paint that the change asks for.
  if (pressed_ && HasCapture()) {
    if (const std::optional<Point> cursor = platform.GetCursorPos()) {
      const bool over = platform.WindowFromPoint(*cursor) == this;
      if (over && !IsPushed()) {
        SetState(true);
        return;
      }
      if (!over && IsPushed()) {
        SetState(false);
        return;
      }
    }
  }

  const std::string caption = GetWindowText();
  const Rect r = info.item;
  Rect text{r.left + 2, r.top, r.right - 2, r.bottom};
  canvas.SetBackgroundMode(BackgroundMode::kTransparent);
  const auto drawImage = [&](const Bitmap& image) { canvas.CopyBitmap(image, Point{0, 0}, r); };
  const Colour face = platform.GetSysColour(SysColour::kButtonFace);

  if ((info.state & kDrawDisabled) != 0) {
    // Embossed: the caption in the highlight colour, then in grey one pixel up and left.
    if (normal_) {
      drawImage(*normal_);
    } else {
      canvas.FillRect(r, face);
    }
    canvas.SetTextColour(platform.GetSysColour(SysColour::kButtonHighlight));
    canvas.DrawText(caption, text, kCaptionFormat);
    text = text.Offset(-1, -1);
    canvas.SetTextColour(platform.GetSysColour(SysColour::kGrayText));
  } else if ((info.state & kDrawSelected) != 0) {
    if (pushed_) {
      drawImage(*pushed_);
    } else {
      canvas.FillRect(r, face);
    }
    text = text.Offset(1, 1);
    canvas.SetTextColour(textColour);
  } else {
    if (!normal_) {
      canvas.FillRect(r, face);
    } else {
      drawImage(hovering_ && hover_ ? *hover_ : *normal_);
    }
    canvas.SetTextColour(textColour);
  }
  canvas.DrawText(caption, text, kCaptionFormat);
}

}  // namespace mc
