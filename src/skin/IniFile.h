#pragma once

#include <cstddef>
#include <memory>

namespace mc {

// An INI text held in memory: sections and keys match without regard to letter case, blanks
// around names and values are dropped, ';' and '#' start comment lines, of a key given twice
// the last value counts. Bytes are taken as they are (no UTF-8 decoding).
class IniFile {
 public:
  IniFile();
  ~IniFile();
  // Keeps its own copy of the bytes. False when the text cannot be loaded.
  bool Load(const char* data, size_t size);
  // The value of `key` in `section`, or null when either is absent.
  const char* Get(const char* section, const char* key) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace mc
