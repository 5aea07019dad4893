#pragma once

#include <optional>
#include <string>
#include <vector>

namespace mc::tool {

// Runs `argv` (argv[0] looked up in PATH) in `workingDirectory` (the current one when empty),
// with no shell between: no argument is ever read as shell syntax. Its error stream is the
// tool's own, so the operator sees its warnings. Gives what it wrote to its output stream when
// it ends with exit code 0; nothing, with the reason in `error`, otherwise.
std::optional<std::string> RunCommand(const std::vector<std::string>& argv, const std::string& workingDirectory,
                                      std::string* error);

}  // namespace mc::tool
