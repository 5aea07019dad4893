// This system's conventions for program files and desktop shortcuts: programs carry no
// suffix, shortcuts are XDG desktop entries, and an installed program's menu entry lies in the
// XDG data folders.
#include <unistd.h>

#include <cstdlib>

#include "platform/Files.h"
#include "platform/InstalledProgram.h"
#include "platform/Platform.h"
#include "system/DesktopEntry.h"

namespace mc {
namespace {

constexpr std::string_view kShortcutSuffix = ".desktop";

}  // namespace

std::string Platform::ProgramFileName(std::string_view stem) const { return std::string(stem); }

std::string Platform::ShortcutFileName(std::string_view name) const {
  return std::string(name) + std::string(kShortcutSuffix);
}

bool Platform::IsShortcutFileName(std::string_view fileName) const {
  return fileName.size() > kShortcutSuffix.size() && fileName.ends_with(kShortcutSuffix);
}

std::optional<std::string> Platform::ReadShortcutTarget(const std::string& path) const { return ReadLinkTarget(path); }

bool Platform::WriteShortcut(const std::string& path, const ShortcutEntry& shortcut) const {
  return WriteLink(path, shortcut.target, shortcut.displayName, shortcut.workingDirectory);
}

bool HasInstalledMenuEntry(const std::string& programPath) { return HasMenuEntryFor(programPath); }

// Tried rather than judged from the folder's mode: root may write where the mode says no, and
// no one may write on a read-only file system or in /proc, whatever the mode says.
bool CanWriteFolder(const std::string& folder) {
  std::string probe = JoinPath(folder, ".write-check-XXXXXX");
  const int fd = mkstemp(probe.data());
  if (fd < 0) return false;
  close(fd);
  unlink(probe.c_str());
  return true;
}

}  // namespace mc
