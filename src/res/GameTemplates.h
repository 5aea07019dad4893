#pragma once

#include "platform/Bitmap.h"
#include "platform/DialogTemplate.h"
#include "res/ProgramIcon.h"

namespace mc::res {

// The game window (107): a visible pop-up that clips its children and siblings, without
// caption, border or system menu; it covers the work area as soon as it is made.
DialogTemplate GameDialogTemplate();

// The account bar (235): a hidden child dialog with the read-only server field (1030) and the
// drop-down list of servers (1026).
DialogTemplate AccountBarTemplate();

}  // namespace mc::res
