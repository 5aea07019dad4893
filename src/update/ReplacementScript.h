#pragma once

#include <string>
#include <string_view>

namespace mc {

// The shell that runs the replacement script.
inline constexpr const char* kScriptShell = "/bin/sh";

// `text` as one word for the shell, whatever bytes it holds: in single quotes, each single quote
// written as '\''.
std::string ShellQuote(std::string_view text);

// The replacement script: wait about a second so that the ending program has let go of its
// file; rename the program at `executable` to the backup name in its folder; give `downloaded`
// the program's file name in its own folder, with the run bit; start the program's path again.
std::string ReplacementScript(const std::string& executable, const std::string& downloaded);

}  // namespace mc
