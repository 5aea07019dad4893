#pragma once

#include "platform/Bitmap.h"

namespace mc::res {

// The program's icon (128): what the desktop shows for the game window. It is drawn rather
// than stored, so every size the desktop asks for is sharp; 32 x 32 is the window's own.
inline constexpr int kProgramIconSize = 32;
Bitmap ProgramIcon(int size = kProgramIconSize);

}  // namespace mc::res
