#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mc {

class Platform;

// The one argument the program answers: it prints its name and version as one line,
//   microclient 1.35
// ("microclient", a blank, then the `version` of its own skin configuration as written there)
// and ends with exit code 0, without opening any display. A self-update asks a downloaded
// program this before it lets it replace the running one.
inline constexpr std::string_view kVersionOption = "--version";
// How long a program asked for its version may take to answer: long enough for a client that
// maps itself and reads its skin on a busy machine; short enough that a program that waits for
// something never holds the update up for long.
inline constexpr unsigned kVersionAnswerTimeoutMs = 5000;

// The answer line for `version`, without its line end.
std::string VersionAnswer(std::string_view version);
// The version an answer line names; nothing when the line is not an answer.
std::optional<std::string> VersionOfAnswer(std::string_view line);

// When the program was started with the version option as its only argument: prints the
// answer for the running program's skin and gives the exit code, 0; 1 (and a reason on the
// error stream) when its skin package or configuration cannot be read, as the program would
// then not start either. Nothing when the program was started otherwise.
std::optional<int> AnswerVersionOptionIfAsked(int argc, const char* const* argv);

// Whether the program file at `path` is a working client of `promisedVersion`: run once with
// the version option, it answers in time with a version of the same major and minor number.
bool AnswersWithVersion(const Platform& platform, const std::string& path, const std::string& promisedVersion);

}  // namespace mc
