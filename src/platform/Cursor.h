#pragma once

namespace mc {

// The pointer shapes windows ask for.
enum class CursorShape { kArrow, kHand, kWait, kSizeAll, kSizeWE, kSizeNS, kSizeNWSE, kSizeNESW };

}  // namespace mc
