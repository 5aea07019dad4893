/*
 * Turns the caller's paths into absolute ones before the plain file functions see them, and passes
 * message boxes straight to the backend's hook.
 */
#include "platform/Platform.h"

#include "platform/Files.h"

namespace mc {

int Platform::MessageBox(Window* owner, const std::string& textGbk, const std::string& captionGbk,
                         unsigned flags) {
  return MessageBoxImpl(owner, textGbk, captionGbk, flags);
}

std::string Platform::ResolvePath(const std::string& path) const {
  if (path.empty()) return path;  // an empty name names no file, whatever the directory
  return JoinPath(CurrentDirectory(), path);
}

bool Platform::FileHasAttributes(const std::string& path) const {
  // An empty name answers false here, without asking the file system.
  return !path.empty() && PathHasAttributes(ResolvePath(path));
}

bool Platform::DeleteFile(const std::string& path) const {
  return !path.empty() && RemoveFile(ResolvePath(path));
}

std::unique_ptr<MappedFile> Platform::MapExecutable(MappedFile::Error* error) const {
  // A relative executable path counts from the directory current at this call, not at program
  // start.
  return MappedFile::Open(ResolvePath(ExecutablePath()), error);
}

}  // namespace mc
