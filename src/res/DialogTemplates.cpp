/*
 * Builds two dialog templates in code, each as a fresh value the caller may change; neither sets
 * any controls.
 */
#include "res/DialogTemplates.h"

#include "platform/Codepage.h"
#include "platform/WindowStyle.h"

namespace mc::res {

DialogTemplate TranslucentDialogTemplate() {
  DialogTemplate t;
  t.id = 129;
  t.style = kStyleCaption | kStyleSysMenu | kDialogStyleModalFrame | kDialogStyleSetFont | kDialogStyleFixedSys;
  t.exStyle = kExStyleAppWindow;
  t.captionGbk = "Dialog";
  // Plain ASCII has the same bytes in GBK, so this name needs no Utf8ToGbk, unlike the Chinese one
  // below.
  t.fontFaceGbk = "MS Shell Dlg";
  t.fontPoints = 8;
  t.dialogUnits = Rect{0, 0, 316, 183};
  return t;
}

DialogTemplate LauncherCompanionTemplate() {
  DialogTemplate t;
  t.id = 102;
  t.style = kStylePopup | kStyleVisible | kStyleSysMenu | kDialogStyleSetFont;
  t.fontFaceGbk = Utf8ToGbk("宋体");
  t.fontPoints = 9;
  t.dialogUnits = Rect{0, 0, 403, 250};
  return t;
}

}  // namespace mc::res
