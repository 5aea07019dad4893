/*
 * Holds the platform code that needs no backend of its own: program name, file paths resolved
 * against the current directory, and the table from handles to windows. Windows are entered and
 * removed by handle, and posted messages find their target through the same table. windowsMutex_
 * guards every access to it here.
 */
#include "platform/Platform.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/Files.h"
#include "toolkit/Window.h"

namespace mc {
namespace {

// The four-iterator form also compares lengths. The casts matter because std::tolower is undefined
// for negative char values, which GBK bytes can be.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

int Platform::MessageBox(Window* owner, const std::string& textGbk, const std::string& captionGbk, unsigned flags) {
  return MessageBoxImpl(owner, textGbk, captionGbk, flags);
}

// The program file's name without the suffix this system gives programs: "game.client" here
// stays whole, as "game.client.exe" becomes "game.client" where programs carry ".exe".
std::string Platform::ApplicationName() const {
  std::string name = ExecutablePath();
  if (const size_t slash = name.find_last_of("/\\"); slash != std::string::npos) name = name.substr(slash + 1);
  const std::string suffix = ProgramFileName("");
  // The name must be longer than the suffix, so a file called just ".exe" keeps its name instead
  // of becoming empty.
  if (!suffix.empty() && name.size() > suffix.size() &&
      EqualIgnoringAsciiCase(std::string_view(name).substr(name.size() - suffix.size()), suffix)) {
    name.resize(name.size() - suffix.size());
  }
  return name;
}

std::string Platform::ResolvePath(const std::string& path) const {
  if (path.empty()) return path;  // an empty name names no file, whatever the directory
  return JoinPath(CurrentDirectory(), path);
}

bool Platform::FileHasAttributes(const std::string& path) const {
  return !path.empty() && PathHasAttributes(ResolvePath(path));
}

// An empty path is refused before anything is removed.
bool Platform::DeleteFile(const std::string& path) const { return !path.empty() && RemoveFile(ResolvePath(path)); }

std::unique_ptr<MappedFile> Platform::MapExecutable(MappedFile::Error* error) const {
  return MappedFile::Open(ResolvePath(ExecutablePath()), error);
}

// The table stores a plain pointer and owns nothing, so a window must be unregistered before it
// dies. Handles count upwards and are not handed out again, so an old one finds null rather than a
// newer window.
uint64_t Platform::RegisterWindow(Window& window) {
  std::lock_guard lock(windowsMutex_);
  const uint64_t handle = nextHandle_++;
  windows_[handle] = &window;
  return handle;
}

void Platform::UnregisterWindow(uint64_t handle) {
  std::lock_guard lock(windowsMutex_);
  windows_.erase(handle);
}

Window* Platform::FindWindow(uint64_t handle) const {
  std::lock_guard lock(windowsMutex_);
  const auto it = windows_.find(handle);
  return it != windows_.end() ? it->second : nullptr;
}

bool Platform::IsWindowHandle(uint64_t handle) const { return FindWindow(handle) != nullptr; }

void Platform::DeliverPostedMessage(uint64_t targetHandle, unsigned message, uint64_t wParam, uint64_t lParam) {
  // A message whose window has gone is dropped. FindWindow has released the lock by now, so the
  // handler may itself register or unregister windows.
  if (Window* window = FindWindow(targetHandle)) window->DispatchPosted(Key(), message, wParam, lParam);
}

}  // namespace mc
