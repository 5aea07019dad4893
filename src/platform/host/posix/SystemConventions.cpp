// This system's conventions for program files and desktop shortcuts: programs carry no
// suffix, and shortcuts are XDG desktop entries.
#include "platform/Platform.h"
#include "platform/host/DesktopEntry.h"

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

}  // namespace mc
