#pragma once

#include <string>

namespace mc::test {

// A fresh folder under the system's temporary directory, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  // `name` below the folder, written with the system's separator ('/' in `name` included), as
  // the program writes the paths it joins.
  std::string operator/(const std::string& name) const;
  // Writes `bytes` to the relative `name`, making folders on the way.
  std::string Write(const std::string& name, const std::string& bytes) const;

 private:
  std::string path_;
};

}  // namespace mc::test
