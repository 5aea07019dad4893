/*
 * Builds the chat window's template in code, with its size in dialog units and its font name in
 * GBK.
 */
#include "res/ChatTemplates.h"

#include "platform/Codepage.h"
#include "platform/WindowStyle.h"

namespace mc::res {

DialogTemplate ChatDialogTemplate() {
  DialogTemplate t;
  t.id = 236;
  t.style = kStylePopup | kStyleSysMenu | kDialogStyleSetFont;
  t.fontFaceGbk = Utf8ToGbk("宋体");
  t.fontPoints = 9;
  t.dialogUnits = Rect{0, 0, 293, 236};
  return t;
}

}  // namespace mc::res
