#pragma once

#include <string>
#include <vector>

#include "platform/Replacement.h"

namespace mc::win32 {

// How the replacement step is started: the command interpreter (its path into `program`) with
// the returned arguments, waiting for process `ending`. The plan's paths travel in this
// process's environment, which the interpreter inherits: the script's path quotes and all, so
// that the interpreter's reading of a command line can neither split it nor take its
// parentheses or ampersands for syntax, and every path in UTF-16, whatever the console's code
// page. Nothing when the environment could not be set.
std::vector<std::string> ReplacementCommand(const ReplacementPlan& plan, unsigned ending, std::string* program);

}  // namespace mc::win32
