#pragma once

namespace mc {

class Platform;

// Deletes the backup and the script an earlier self-update left in the program's folder, and
// in the current directory, where updates of earlier releases left them. Failures are ignored.
// The running program itself is never deleted, whatever its name.
void DeleteUpdateLeftovers(Platform& platform);

}  // namespace mc
