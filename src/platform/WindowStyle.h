#pragma once

#include <cstdint>

namespace mc {

// Window styles. The high word holds what every window has; the low word belongs to the
// window's class (button kinds below).
enum WindowStyle : uint32_t {
  kStylePopup = 0x80000000,
  kStyleChild = 0x40000000,
  kStyleVisible = 0x10000000,
  kStyleDisabled = 0x08000000,
  kStyleClipSiblings = 0x04000000,
  kStyleClipChildren = 0x02000000,
  kStyleCaption = 0x00C00000,
  kStyleSysMenu = 0x00080000,
  kStyleThickFrame = 0x00040000,
  kStyleMinimizeBox = 0x00020000,
  kStyleMaximizeBox = 0x00010000,
  kStyleVScroll = 0x00200000,
};

// Extended styles.
enum WindowExStyle : uint32_t {
  kExStyleTopmost = 0x00000008,
  kExStyleTransparent = 0x00000020,  // paints no background: what lies below shows through
  kExStyleToolWindow = 0x00000080,
  kExStyleAppWindow = 0x00040000,  // a taskbar button even for an owned window
  kExStyleLayered = 0x00080000,    // drawn from a layer bitmap or with a colour key
};

// Where SetWindowPos puts a window among its siblings, and what it leaves alone.
enum class ZOrder { kTop, kBottom, kTopmost, kNoTopmost };

enum WindowPosFlags : unsigned {
  kSwpNoSize = 0x1,
  kSwpNoMove = 0x2,
  kSwpNoZOrder = 0x4,
  kSwpNoRedraw = 0x8,
};

// The first argument of OnSize.
enum SizeType : int { kSizeRestored = 0, kSizeMinimized = 1, kSizeMaximized = 2 };

// Which part of a window asks its parent for colours (OnCtlColor).
enum class CtlColor { kMessageBox, kEdit, kListBox, kButton, kDialog, kScrollBar, kStatic };

}  // namespace mc
