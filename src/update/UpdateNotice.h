#pragma once

#include <cstdint>
#include <string>

namespace mc {

class Platform;
class Window;
struct UpdateChecker;

// The player's message for kUpdateNeedsReinstall (GBK): the version offered (`packedVersion`,
// as the outcome carries it), the installed one and the program's folder, and how to get the
// new version.
std::string UpdateNeedsReinstallText(uint64_t packedVersion, const std::string& installedVersionGbk,
                                     const std::string& programDirectory);

// Tells the player, in a message box owned by `owner`, that a newer version exists and how to
// get it, when `message` is kUpdateNeedsReinstall from `checker`. False (nothing shown) for any
// other message.
bool ShowUpdateNotice(Platform& platform, Window* owner, const UpdateChecker* checker, unsigned message,
                      uint64_t wParam, uint64_t lParam, const std::string& captionGbk);

}  // namespace mc
