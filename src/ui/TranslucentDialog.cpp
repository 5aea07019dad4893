#include "ui/TranslucentDialog.h"

#include <algorithm>

#include "platform/Canvas.h"
#include "platform/Platform.h"
#include "res/DialogTemplates.h"
#include "ui/StandardDialog.h"

namespace mc {

CTranslucentDialog::CTranslucentDialog(Platform& platform, Bitmap background)
    : Dialog(platform, res::TranslucentDialogTemplate()), background_(std::move(background)) {}

CTranslucentDialog::~CTranslucentDialog() = default;

bool CTranslucentDialog::HasCompanionWindow() const { return companion_ != nullptr && companion_->IsCreated(); }

int CTranslucentDialog::OnCreate() {
  const int width = background_.Width();
  const int height = background_.Height();
  Point origin = GetWindowRect().TopLeft();
  if (centred_) {
    // Centred as the captioned window the template describes, though the window is then given
    // the bare picture size: the offsets include the frame the window no longer has.
    const Rect framed = GetPlatform().AdjustWindowRect(Rect{0, 0, width, height}, GetStyle());
    const Rect work = GetPlatform().GetWorkArea();
    origin = Point{work.left + (work.Width() - framed.Width()) / 2, work.top + (work.Height() - framed.Height()) / 2};
  }
  if (Dialog::OnCreate() == -1) return -1;

  companion_ = CreateCompanion();
  if (companion_ && companion_->CreateDialogWindow()) companion_->ShowWindow(ShowState::kShow);

  ModifyStyle(kStyleCaption, kStylePopup);
  MoveWindow(Rect::At(origin, Size{width, height}), true);
  return 0;
}

bool CTranslucentDialog::OnInitDialog() {
  Dialog::OnInitDialog();
  blend_ = BlendFunction{0, 0, 255, kAlphaFormatSource};
  PrepareElements();
  RenderToLayer();
  return true;
}

void CTranslucentDialog::RenderToLayer() {
  const int width = background_.Width();
  const int height = background_.Height();
  if ((GetExStyle() & kExStyleLayered) == 0) ModifyStyleEx(0, kExStyleLayered);
  // An empty picture gives no layer: the window keeps the picture it had.
  if (width <= 0 || height <= 0) return;
  const Point origin = GetWindowRect().TopLeft();
  // Blended over a transparent layer, the picture alone is the picture itself: it is handed over
  // as it is, without a copy the size of the window.
  const bool anyVisible = std::any_of(elements_.begin(), elements_.end(),
                                      [](const RenderElement* e) { return e != nullptr && e->visible; });
  if (!anyVisible) {
    UpdateLayeredWindow(background_, origin, blend_);
    return;
  }
  Bitmap layer(width, height);  // fully transparent
  {
    std::unique_ptr<Canvas> canvas = GetPlatform().CreateBitmapCanvas(layer);
    if (!canvas) return;
    canvas->StretchBitmap(background_, Rect{0, 0, width, height}, Rect{0, 0, width, height}, BitmapMode::kBlend);
    for (RenderElement* element : elements_) {
      if (element != nullptr && element->visible) element->Draw(*canvas);
    }
  }
  UpdateLayeredWindow(layer, origin, blend_);
}

void CTranslucentDialog::RequestRender(void*) {
  if (!renderSuspended_) RenderToLayer();
}

bool CTranslucentDialog::OnEraseBkgnd(Canvas&) { return true; }

void CTranslucentDialog::OnMove(int x, int y) {
  Dialog::OnMove(x, y);
  if (HasCompanionWindow()) companion_->SetWindowPos(ZOrder::kTop, Rect{x, y, x, y}, kSwpNoZOrder | kSwpNoSize);
}

void CTranslucentDialog::OnSize(int type, int cx, int cy) {
  Dialog::OnSize(type, cx, cy);
  if (HasCompanionWindow()) companion_->SetWindowPos(ZOrder::kTop, Rect{0, 0, cx, cy}, kSwpNoZOrder | kSwpNoMove);
}

// A press on the picture moves the window (and with it the companion) until the release.
void CTranslucentDialog::OnLButtonDown(unsigned flags, Point point) {
  if (dragEnabled_) BeginMoveDrag();
  Dialog::OnLButtonDown(flags, point);
}

}  // namespace mc
