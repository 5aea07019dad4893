// File-system operations with the system's wide calls; paths are UTF-8. Shared by every backend.
#include "platform/Files.h"

#include <windows.h>

#include <algorithm>

#include "system/win32/WideText.h"

namespace mc {
namespace {

// A handle of the regular file at `path` for reading, or INVALID_HANDLE_VALUE. Folders do not
// open without backup semantics; pipes and devices open but are refused by their type.
HANDLE OpenRegularFileForReading(const std::string& path) {
  HANDLE file =
      CreateFileW(win32::Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return file;
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    return INVALID_HANDLE_VALUE;
  }
  return file;
}

bool IsAbsolute(const std::string& path) {
  if (!path.empty() && (path.front() == '/' || path.front() == '\\')) return true;
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

}  // namespace

bool PathHasAttributes(const std::string& path) {
  return GetFileAttributesW(win32::Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool RemoveFile(const std::string& path) { return DeleteFileW(win32::Wide(path).c_str()) != 0; }

std::optional<std::string> ReadWholeFile(const std::string& path) {
  HANDLE file = OpenRegularFileForReading(path);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string bytes;
  char buffer[64 * 1024];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &n, nullptr)) {
      CloseHandle(file);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(buffer, n);
  }
  CloseHandle(file);
  return bytes;
}

// Windows keeps no mode bits: a mode without the owner's write bit makes the file read-only.
bool WriteWholeFile(const std::string& path, const std::string& bytes, unsigned mode) {
  const std::wstring wide = win32::Wide(path);
  HANDLE file =
      CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
    DWORD n = 0;
    if (!WriteFile(file, bytes.data() + done, chunk, &n, nullptr) || n == 0) {
      CloseHandle(file);
      return false;
    }
    done += n;
  }
  if (!CloseHandle(file)) return false;
  return (mode & 0200) != 0 || SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY) != 0;
}

std::vector<std::string> ListFiles(const std::string& dir, const std::string& suffix) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW(win32::Wide(JoinPath(dir, "*")).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) continue;
    const std::string name = win32::Narrow(found.cFileName);
    if (name.size() < suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
    names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

// Either separator ends a folder; a new one is written as the system writes it.
std::string JoinPath(const std::string& dir, const std::string& name) {
  if (IsAbsolute(name)) return name;
  if (dir.empty()) return name;
  if (dir.back() == '/' || dir.back() == '\\') return dir + name;
  return dir + "\\" + name;
}

}  // namespace mc
