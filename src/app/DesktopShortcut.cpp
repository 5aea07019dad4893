#include "app/DesktopShortcut.h"

#include "platform/Codepage.h"
#include "platform/Files.h"
#include "platform/InstalledProgram.h"
#include "platform/Platform.h"
#include "skin/ShortcutName.h"

namespace mc {
namespace {

// Examining stops once more than this many shortcut files have been looked at.
constexpr int kMaxExamined = 1000;

}  // namespace

bool FindLinkTo(const Platform& platform, const std::string& target, const std::string& desktopDir) {
  int examined = 0;
  for (const std::string& name : ListFiles(desktopDir, "")) {
    if (!platform.IsShortcutFileName(name)) continue;
    const auto linkTarget = platform.ReadShortcutTarget(JoinPath(desktopDir, name));
    if (linkTarget && *linkTarget == target) return true;
    if (++examined > kMaxExamined) return false;
  }
  return false;
}

ShortcutResult EnsureDesktopShortcut(Platform& platform, const std::string& desktopDir,
                                     const std::string& shortcutNameGbk) {
  const std::string exe = platform.ExecutablePath();
  // The program's folder ends at the last separator: this platform's slash, else a backslash.
  size_t cut = exe.rfind('/');
  if (cut == std::string::npos) cut = exe.rfind('\\');
  if (cut == std::string::npos) return ShortcutResult::kStop;
  // An installed program's own menu entry is its shortcut: a second one would list the game
  // twice.
  if (HasInstalledMenuEntry(exe)) return ShortcutResult::kContinue;
  // The configured name (GBK) names a file in the desktop folder, never a path elsewhere; file
  // names on this platform are UTF-8.
  const std::string name = GbkToUtf8(ShortcutFileStem(shortcutNameGbk));
  const std::string folder = exe.substr(0, cut + 1);
  const std::string target = folder + platform.ProgramFileName(name);
  if (!FindLinkTo(platform, target, desktopDir)) {
    // The program starts in its own folder, where it keeps its update files.
    const ShortcutEntry shortcut{exe, name, cut == 0 ? folder : folder.substr(0, cut)};
    // A failure to write is silent; the start goes on.
    platform.WriteShortcut(JoinPath(desktopDir, platform.ShortcutFileName(name)), shortcut);
  }
  return ShortcutResult::kContinue;
}

}  // namespace mc
