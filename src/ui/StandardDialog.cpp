#include "ui/StandardDialog.h"

#include "platform/Platform.h"

namespace mc {

CStandardDialog::CStandardDialog(Platform& platform, DialogTemplate dialogTemplate, Window* parent, Colour keyColour)
    : Dialog(platform, std::move(dialogTemplate)), keyColour_(keyColour), parentWindow_(parent) {}

bool CStandardDialog::CreateDialogWindow() { return CreateModeless(parentWindow_); }

bool CStandardDialog::OnInitDialog() {
  Dialog::OnInitDialog();
  keyBrush_ = keyColour_;
  ModifyStyleEx(0, kExStyleLayered);
  // Without colour-key support the companion stays an opaque window in its key colour.
  SetLayeredWindowAttributes(keyColour_, 0, kLayeredColourKey);
  return true;
}

// Only the dialog's own background is the key colour; controls keep their usual colours.
Colour CStandardDialog::OnCtlColor(Canvas* canvas, Window* child, CtlColor kind) {
  if (kind == CtlColor::kDialog && keyBrush_) return *keyBrush_;
  return Dialog::OnCtlColor(canvas, child, kind);
}

// The owner hears WM_CLOSE and has handled it before this dialog ends.
void CStandardDialog::CloseOwner() {
  Window* owner = IsCreated() ? GetParent() : nullptr;
  if (owner != nullptr && owner->IsCreated()) owner->SendClose();
}

void CStandardDialog::OnOK() {
  CloseOwner();
  Dialog::OnOK();
}

void CStandardDialog::OnCancel() {
  CloseOwner();
  Dialog::OnCancel();
}

}  // namespace mc
