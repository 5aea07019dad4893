#pragma once

namespace mc {

// Buttons and icon of a message box; values combine as the window system's flags do.
enum MessageBoxFlags : unsigned {
  kMbOk = 0x0,
  kMbOkCancel = 0x1,
  kMbYesNo = 0x4,
  kMbIconError = 0x10,
  kMbIconQuestion = 0x20,
  kMbIconWarning = 0x30,
  kMbIconInformation = 0x40,
  kMbDefButton2 = 0x100,  // the second button is the default
  kMbSystemModal = 0x1000,
  kMbTaskModal = 0x2000,
  kMbButtonMask = 0xF,
  kMbIconMask = 0xF0,
};

// The button the user chose.
enum MessageBoxAnswer : int {
  kIdOk = 1,
  kIdCancel = 2,
  kIdYes = 6,
  kIdNo = 7,
};

}  // namespace mc
