#pragma once

#include "platform/RenderingChoice.h"

namespace mc {

// Decides once, before the display is opened, how this process draws web pages (the player's
// or operator's MC_RENDERING first, else the machine's GL renderer), and sets the environment
// that the software path needs: GDK then does not probe OpenGL when it opens the display, and
// WebKit draws without its DMA-BUF renderer. A user's own setting of those variables wins.
RenderingPath ChooseRenderingForThisMachine();

// The choice made at start-up; software before it is made.
RenderingPath ChosenRendering();

}  // namespace mc
