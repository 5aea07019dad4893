#pragma once

#include "platform/DialogTemplate.h"

namespace mc::res {

// The translucent window: a captioned dialog with a taskbar button, until it makes itself a
// pop-up the size of its picture.
DialogTemplate TranslucentDialogTemplate();

// The launcher's companion: a visible pop-up without controls; it takes the translucent
// window's client size as soon as that window is placed.
DialogTemplate LauncherCompanionTemplate();

}  // namespace mc::res
