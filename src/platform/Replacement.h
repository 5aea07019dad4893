#pragma once

#include <string>

namespace mc {

// How a self-update puts a new program in place of the running one. Every path is absolute and
// lies in the installed program's folder; the downloaded program has passed its checks.
struct ReplacementPlan {
  std::string installed;   // the running program's file, which the new program takes over
  std::string downloaded;  // the new program
  std::string backup;      // where the installed program is kept
  std::string script;      // the file the replacement step is written to
  // The argument that makes a program that can start print its version and end at once: the
  // replacement step uses it to see that the new program starts in its final place.
  std::string startCheckArgument;

  // Every field given: a plan with a missing path is never written or started.
  bool IsComplete() const {
    return !installed.empty() && !downloaded.empty() && !backup.empty() && !script.empty() &&
           !startCheckArgument.empty();
  }
};

}  // namespace mc
