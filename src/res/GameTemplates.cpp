/*
 * Builds the templates of the game window and of its account bar, the second with two child
 * controls listed in the template.
 */
#include "res/GameTemplates.h"

#include "platform/Codepage.h"
#include "platform/WindowStyle.h"
#include "toolkit/ComboBox.h"
#include "toolkit/Edit.h"

namespace mc::res {

DialogTemplate GameDialogTemplate() {
  DialogTemplate t;
  t.id = 107;
  t.style = kStylePopup | kStyleVisible | kStyleClipChildren | kStyleClipSiblings | kDialogStyleSetFont;
  t.fontFaceGbk = Utf8ToGbk("宋体");
  t.fontPoints = 9;
  t.dialogUnits = Rect{0, 0, 320, 200};
  return t;
}

DialogTemplate AccountBarTemplate() {
  DialogTemplate t;
  t.id = 235;
  t.style = uint32_t{kStyleChild} | kDialogStyleSetFont;
  t.fontFaceGbk = "MS Shell Dlg";
  t.fontPoints = 8;
  t.dialogUnits = Rect{0, 0, 200, 50};
  // Each Rect holds edges, not sizes: the edit ends at x 155 and y 19. The combo box reaches y
  // 214, far below the 50-unit bar, because a drop-down's height includes its opened list.
  t.controls = {
      {ControlClass::kEdit, 1030, uint32_t{kStyleVisible} | kEditAutoHScroll | kEditReadOnly, kExStyleTransparent,
       Rect{86, 7, 86 + 69, 7 + 12}},
      {ControlClass::kComboBox, 1026, kStyleVisible | kStyleVScroll | uint32_t{kComboDropDown}, 0,
       Rect{72, 21, 72 + 77, 21 + 193}},
  };
  return t;
}

}  // namespace mc::res
