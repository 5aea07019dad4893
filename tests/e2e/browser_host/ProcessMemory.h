#pragma once

#include <string>
#include <vector>

namespace mc::test {

struct ProcessMemory {
  int pid = 0;
  std::string name;
  long pssKiB = 0;
  long peakKiB = 0;  // the most memory it has had resident at once (VmHWM)
};

// This process and every process below it, with the memory each one owns a share of (PSS) and
// its peak.
std::vector<ProcessMemory> ProcessTreeMemory();

}  // namespace mc::test
