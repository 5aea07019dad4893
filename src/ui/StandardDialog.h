#pragma once

#include <optional>

#include "platform/Colour.h"
#include "toolkit/Dialog.h"

namespace mc {

class CTranslucentDialog;

// The companion of a translucent window: a modeless pop-up owned by it, over its client area,
// that carries the real controls. Its background is painted in a key colour that the desktop
// makes transparent, so only the controls show and elsewhere the mouse reaches the window
// below. Its confirm and cancel steps close the owner as well.
class CStandardDialog : public Dialog {
 public:
  CStandardDialog(Platform& platform, DialogTemplate dialogTemplate, Window* parent, Colour keyColour);

  // Creates the window, owned by the parent given at construction.
  bool CreateDialogWindow();
  Colour KeyColour() const { return keyColour_; }
  // The translucent window this lies over; set by whoever makes the pair.
  void SetTranslucentOwner(CTranslucentDialog* owner) { translucentOwner_ = owner; }
  CTranslucentDialog* TranslucentOwner() const { return translucentOwner_; }

 protected:
  bool OnInitDialog() override;
  Colour OnCtlColor(Canvas* canvas, Window* child, CtlColor kind) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void CloseOwner();

  Colour keyColour_;
  std::optional<Colour> keyBrush_;  // made in OnInitDialog
  Window* parentWindow_;
  CTranslucentDialog* translucentOwner_ = nullptr;
};

}  // namespace mc
