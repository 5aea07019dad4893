// File-system operations with POSIX calls; shared by every backend.
#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace mc {

// True for directories as well as files. stat follows symbolic links, so a link whose target is
// gone counts as absent.
bool PathHasAttributes(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

// Removes a symbolic link itself, not its target.
bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream buffer;
  // An empty file sets the fail bit on buffer, not on in, so it yields an empty string rather than
  // nullopt.
  buffer << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return buffer.str();
}

bool WriteWholeFile(const std::string& path, const std::string& bytes, unsigned mode) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    // write may take fewer bytes than asked: if 4096 of 10000 go out, the next round sends the
    // remaining 5904 from offset 4096.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      ::close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  // O_CREAT's mode applies only to new files; an overwritten file gets it too.
  const bool ok = ::fchmod(fd, mode) == 0;
  // close stands first so that the descriptor is released even when fchmod failed.
  return ::close(fd) == 0 && ok;
}

std::vector<std::string> ListFiles(const std::string& dir, const std::string& suffix) {
  std::vector<std::string> names;
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return names;
  while (const dirent* entry = ::readdir(d)) {
    const std::string name = entry->d_name;
    // The length test must come first, or the subtraction would wrap for names shorter than the
    // suffix.
    if (name.size() < suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
    struct stat st {};
    if (stat(JoinPath(dir, name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    names.push_back(name);
  }
  ::closedir(d);
  return names;
}

std::string JoinPath(const std::string& dir, const std::string& name) {
  // An absolute name wins over dir. Otherwise "/a" and "/a/" both join with "b" to "/a/b".
  if (!name.empty() && name.front() == '/') return name;
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

}  // namespace mc
