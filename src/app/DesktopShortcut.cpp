#include "app/DesktopShortcut.h"

#include "platform/Codepage.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/ShellLink.h"

namespace mc {
namespace {

// Examining stops once more than this many shortcut files have been looked at.
constexpr int kMaxExamined = 1000;

}  // namespace

bool FindLinkTo(const std::string& target, const std::string& desktopDir) {
  int examined = 0;
  for (const std::string& name : ListFiles(desktopDir, std::string(Platform::kLinkSuffix))) {
    const auto linkTarget = ReadLinkTarget(desktopDir + "/" + name);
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
  // File names on this platform are UTF-8; the configured name is GBK.
  const std::string name = GbkToUtf8(shortcutNameGbk);
  const std::string target = exe.substr(0, cut + 1) + name + std::string(Platform::kExecutableSuffix);
  if (!FindLinkTo(target, desktopDir)) {
    const std::string link = desktopDir + "/" + name + std::string(Platform::kLinkSuffix);
    WriteLink(link, exe, name);  // a failure to write is silent; the start goes on
  }
  return ShortcutResult::kContinue;
}

}  // namespace mc
