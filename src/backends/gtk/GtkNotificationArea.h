#pragma once

namespace mc {

// Whether a notification area (a system tray following the freedesktop.org tray protocol) runs
// on the default screen now: some program owns the screen's tray selection. Kept apart: the
// X11 headers define names (Status, CursorShape) that the platform's own headers use.
bool NotificationAreaRuns();

}  // namespace mc
