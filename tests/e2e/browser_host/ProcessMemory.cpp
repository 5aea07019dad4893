/*
 * Reads the Linux /proc files to list this process and its descendants with their memory. One pass
 * over /proc maps each pid to its name and parent, and the tree is then grown from this process
 * downwards, measuring each member as it is found. Processes come and go meanwhile, so a stat file
 * that cannot be read drops its process, and a missing memory figure counts as 0.
 */
#include "ProcessMemory.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace mc::test {
namespace {

// From /proc/<pid>/stat: the name (in parentheses) and the parent's pid.
bool ReadStat(const std::filesystem::path& dir, std::string& name, int& parent) {
  std::ifstream in(dir / "stat");
  std::string line;
  if (!std::getline(in, line)) return false;
  const size_t open = line.find('(');
  // The name may itself hold parentheses, so the last one closes it: "7 (a) b) S 1" gives the name
  // "a) b" and parent 1.
  const size_t close = line.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return false;
  name = line.substr(open + 1, close - open - 1);
  std::istringstream rest(line.substr(close + 1));
  std::string state;
  return static_cast<bool>(rest >> state >> parent);
}

long ReadPss(const std::filesystem::path& dir) {
  std::ifstream in(dir / "smaps_rollup");
  std::string key;
  long value = 0;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    // Lines whose second field is not a number, such as the address range heading the file, fail
    // to parse and are passed over.
    if (fields >> key >> value && key == "Pss:") return value;
  }
  return 0;
}

long ReadPeak(const std::filesystem::path& dir) {
  std::ifstream in(dir / "status");
  std::string key;
  long value = 0;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    if (fields >> key >> value && key == "VmHWM:") return value;
  }
  return 0;
}

ProcessMemory Measure(int pid, const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path("/proc") / std::to_string(pid);
  return {pid, name, ReadPss(dir), ReadPeak(dir)};
}

}  // namespace

std::vector<ProcessMemory> ProcessTreeMemory() {
  std::map<int, std::pair<std::string, int>> processes;  // pid -> name, parent
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string pidText = entry.path().filename().string();
    if (pidText.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string name;
    int parent = 0;
    if (ReadStat(entry.path(), name, parent)) processes[std::stoi(pidText)] = {name, parent};
  }
  const int self = std::stoi(std::filesystem::read_symlink("/proc/self").string());
  std::vector<ProcessMemory> tree{Measure(self, processes[self].first)};
  // The list grows while it is walked, so children appended here get their own turn later.
  // Indexing stays valid when push_back moves the elements; an iterator would not.
  for (size_t i = 0; i < tree.size(); ++i) {
    for (const auto& [pid, info] : processes) {
      if (info.second == tree[i].pid) {
        tree.push_back(Measure(pid, info.first));
      }
    }
  }
  return tree;
}

}  // namespace mc::test
