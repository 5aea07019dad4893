#include "toolkit/Dialog.h"

#include "platform/Canvas.h"
#include "platform/MessageBox.h"
#include "platform/Platform.h"
#include "toolkit/ComboBox.h"
#include "toolkit/Edit.h"

namespace mc {

Dialog::Dialog(Platform& platform, WindowParams params) : Window(platform), params_(std::move(params)) {}

Dialog::Dialog(Platform& platform, DialogTemplate dialogTemplate)
    : Window(platform), template_(std::move(dialogTemplate)) {}

WindowParams Dialog::ParamsFor(Window* owner) const {
  if (!template_) return params_;
  const DialogTemplate& t = *template_;
  const Font font{t.fontFaceGbk, PointsToPixels(t.fontPoints)};
  Rect rect = DialogUnitsToPixels(t.dialogUnits, GetPlatform().GetFontMetrics(font));
  WindowParams params;
  params.kind = (t.style & kStyleChild) != 0   ? WindowKind::kChild
                : (t.style & kStylePopup) != 0 ? WindowKind::kPopup
                                               : WindowKind::kTopLevel;
  // A pop-up's template position counts from its owner's client area.
  if (params.kind != WindowKind::kTopLevel && owner != nullptr) {
    const Point origin = owner->ClientToScreen(Point{});
    if (params.kind == WindowKind::kPopup) rect = rect.Offset(origin.x, origin.y);
  }
  params.text = t.captionGbk;
  params.rect = rect;
  params.style = t.style & ~kStyleVisible;  // shown after OnInitDialog
  params.exStyle = t.exStyle;
  return params;
}

int Dialog::DoModal(Window* owner) {
  modeless_ = false;
  modalEnded_ = false;
  modalResult_ = -1;
  WindowParams params = ParamsFor(owner);
  params.visible = false;
  if (!Create(params, owner)) return -1;
  if (!CreateTemplateControls()) {
    DestroyWindow();
    return -1;
  }
  if (OnInitDialog() && !IsWindowVisible() && !modalEnded_) ShowWindow(ShowState::kShow);
  if (!modalEnded_ && IsCreated()) {
    modalRunning_ = true;
    GetPlatform().RunModalLoop(*this);
    modalRunning_ = false;
  }
  DestroyWindow();
  return modalResult_;
}

bool Dialog::CreateModeless(Window* owner) {
  modeless_ = true;
  modalEnded_ = false;
  modalResult_ = -1;
  const bool visible = template_ ? (template_->style & kStyleVisible) != 0 : params_.visible;
  WindowParams params = ParamsFor(owner);
  params.visible = false;
  if (!Create(params, owner)) return false;
  if (!CreateTemplateControls()) {
    DestroyWindow();
    return false;
  }
  OnInitDialog();
  if (visible && IsCreated() && !modalEnded_ && !IsWindowVisible()) ShowWindow(ShowState::kShow);
  return IsCreated();
}

Font Dialog::DialogFont() const {
  if (!template_) return GetPlatform().GetMenuFont();
  return Font{template_->fontFaceGbk, PointsToPixels(template_->fontPoints)};
}

// Positions count in the dialog's own units. A combo box's rectangle reaches as far down as its
// list drops; closed it is as high as its font's line and a margin.
bool Dialog::CreateTemplateControls() {
  templateControls_.clear();
  if (!template_) return true;
  const Font font = DialogFont();
  const FontMetrics metrics = GetPlatform().GetFontMetrics(font);
  for (const DialogControl& control : template_->controls) {
    const Rect rect = DialogUnitsToPixels(control.dialogUnits, metrics);
    switch (control.controlClass) {
      case ControlClass::kEdit: {
        auto edit = std::make_unique<Edit>(GetPlatform());
        if (!edit->Create(control.style, control.exStyle, rect, this, control.id)) return false;
        edit->SetFont(font);
        templateControls_.push_back(std::move(edit));
        break;
      }
      case ControlClass::kComboBox: {
        constexpr int kFieldMargin = 8;
        auto combo = std::make_unique<ComboBox>(GetPlatform());
        if (!combo->Create(control.style, rect, this, control.id, metrics.height + kFieldMargin)) return false;
        templateControls_.push_back(std::move(combo));
        break;
      }
    }
  }
  return true;
}

Window* Dialog::GetDlgItem(int id) const {
  for (Window* child : GetPlatform().WindowsOwnedBy(*this)) {
    if (child->GetKind() == WindowKind::kChild && child->GetDlgCtrlID() == id) return child;
  }
  return nullptr;
}

void Dialog::EndDialog(int result) {
  modalResult_ = result;
  modalEnded_ = true;
  if (modalRunning_) GetPlatform().EndModalLoop(*this);
  // A modeless dialog has no loop to leave: it goes out of sight and waits to be destroyed.
  if (modeless_) ShowWindow(ShowState::kHide);
}

bool Dialog::OnInitDialog() { return true; }
void Dialog::OnOK() { EndDialog(kIdOk); }
void Dialog::OnCancel() { EndDialog(kIdCancel); }

bool Dialog::OnCommand(int id, int notifyCode) {
  if (id == kIdOk) {
    OnOK();
    return true;
  }
  if (id == kIdCancel) {
    OnCancel();
    return true;
  }
  return Window::OnCommand(id, notifyCode);
}

// The dialog manager's keyboard interface: a control that wants every key gets it (Enter and
// Escape included); otherwise Enter is the OK command and Escape the Cancel command.
bool Dialog::PreTranslateMessage(const Message& msg) {
  const bool key = msg.kind == MessageKind::kKeyDown || msg.kind == MessageKind::kKeyUp ||
                   msg.kind == MessageKind::kChar || msg.kind == MessageKind::kSysKeyDown;
  if (key && msg.window != nullptr && msg.window != this && msg.window->WantsAllKeys()) {
    keyHandedToControl_ = true;
    return false;
  }
  if (msg.kind == MessageKind::kKeyDown && msg.key == kVkReturn) return OnCommand(kIdOk, 0);
  if (msg.kind == MessageKind::kKeyDown && msg.key == kVkEscape) return OnCommand(kIdCancel, 0);
  return false;
}

bool Dialog::TakeKeyHandedToControl() {
  const bool handed = keyHandedToControl_;
  keyHandedToControl_ = false;
  return handed;
}

// Closing a dialog from the window system (title bar, Alt+F4) is the Cancel command.
void Dialog::OnClose() { OnCancel(); }

bool Dialog::OnEraseBkgnd(Canvas& canvas) {
  canvas.FillRect(GetClientRect(), OnCtlColor(&canvas, this, CtlColor::kDialog));
  return true;
}

}  // namespace mc
