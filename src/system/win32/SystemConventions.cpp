// This system's conventions for program files and desktop shortcuts: programs end in ".exe",
// shortcuts are shell links, and an installed program's menu entry is a link in the Start
// menu's programs folder, the user's or everyone's.
#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include "platform/Files.h"
#include "platform/InstalledProgram.h"
#include "platform/Platform.h"
#include "system/win32/ShellLink.h"
#include "system/win32/WideText.h"

namespace mc {
namespace {

constexpr std::string_view kProgramSuffix = ".exe";
constexpr std::string_view kShortcutSuffix = ".lnk";

bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  const std::string_view end = text.substr(text.size() - suffix.size());
  for (size_t i = 0; i < suffix.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(end[i]) != lower(suffix[i])) return false;
  }
  return true;
}

std::optional<std::string> KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  if (FAILED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path))) return std::nullopt;
  std::string narrow = win32::Narrow(path);
  CoTaskMemFree(path);
  return narrow;
}

// The file's full path in one form, so that two spellings of one file compare equal.
std::wstring FullPath(const std::string& path) {
  const std::wstring wide = win32::Wide(path);
  std::wstring full(MAX_PATH * 4, L'\0');
  const DWORD n = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (n == 0 || n >= full.size()) return wide;
  full.resize(n);
  CharLowerBuffW(full.data(), static_cast<DWORD>(full.size()));
  return full;
}

// The program's file name without its folder and suffix.
std::string Stem(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (EndsWithIgnoringCase(name, kProgramSuffix)) name.resize(name.size() - kProgramSuffix.size());
  return name;
}

}  // namespace

std::string Platform::ProgramFileName(std::string_view stem) const {
  return std::string(stem) + std::string(kProgramSuffix);
}

std::string Platform::ShortcutFileName(std::string_view name) const {
  return std::string(name) + std::string(kShortcutSuffix);
}

bool Platform::IsShortcutFileName(std::string_view fileName) const {
  return fileName.size() > kShortcutSuffix.size() && EndsWithIgnoringCase(fileName, kShortcutSuffix);
}

std::optional<std::string> Platform::ReadShortcutTarget(const std::string& path) const {
  return win32::ReadShellLink(path);
}

bool Platform::WriteShortcut(const std::string& path, const ShortcutEntry& shortcut) const {
  return win32::WriteShellLink(path, shortcut.target, shortcut.displayName, shortcut.workingDirectory);
}

// An installer puts a link named after the program in the Start menu's programs folder (or a
// folder of its own there); the link must start this very file.
bool HasInstalledMenuEntry(const std::string& programPath) {
  const std::wstring program = FullPath(programPath);
  const std::string linkName = Stem(programPath) + std::string(kShortcutSuffix);
  for (REFKNOWNFOLDERID id : {FOLDERID_Programs, FOLDERID_CommonPrograms}) {
    const std::optional<std::string> folder = KnownFolder(id);
    if (!folder) continue;
    std::vector<std::string> candidates{JoinPath(*folder, linkName),
                                        JoinPath(JoinPath(*folder, Stem(programPath)), linkName)};
    for (const std::string& link : candidates) {
      const std::optional<std::string> target = win32::ReadShellLink(link);
      if (target && FullPath(*target) == program) return true;
    }
  }
  return false;
}

// Tried rather than judged from the folder's access list: a file made and deleted at once.
bool CanWriteFolder(const std::string& folder) {
  wchar_t name[MAX_PATH] = {};
  if (GetTempFileNameW(win32::Wide(folder).c_str(), L"mc", 0, name) == 0) return false;
  DeleteFileW(name);
  return true;
}

}  // namespace mc
