#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mc::win32 {

// The program's paths and names are UTF-8; Windows takes them as UTF-16.
std::wstring Wide(std::string_view utf8);
std::string Narrow(std::wstring_view wide);

// A command line that hands `program` and `args` to the new process word for word, as the C
// runtime and CommandLineToArgvW split it: quotes where a word needs them, backslashes before a
// quote doubled, inner quotes escaped.
std::wstring CommandLine(const std::wstring& program, const std::vector<std::wstring>& args);

}  // namespace mc::win32
