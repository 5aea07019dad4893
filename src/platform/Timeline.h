#pragma once

namespace mc {

// Start-up marks for measuring where the time from exec to the first page goes. When the
// environment variable MC_TIMELINE names a file, each mark appends one line to it: the
// monotonic clock in nanoseconds (the clock a benchmark reads beside the process) and the
// mark's name. Unset, a mark costs one test of a flag. Safe from any thread.
void TimelineMark(const char* name);

}  // namespace mc
