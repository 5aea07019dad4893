/*
 * Keeps the writing and the reading of the version answer together, so that both use the same
 * prefix. AnswersWithVersion runs a program, takes its first line apart and compares the numbers
 * with those promised.
 */
#include "update/VersionOption.h"

#include "platform/Platform.h"
#include "update/Version.h"

namespace mc {
namespace {

constexpr std::string_view kProgramName = "microclient ";

}  // namespace

std::string VersionAnswer(std::string_view version) { return std::string(kProgramName) + std::string(version); }

std::optional<std::string> VersionOfAnswer(std::string_view line) {
  // The prefix must match exactly, with its blank; what follows is returned unchecked and may be
  // empty.
  if (!line.starts_with(kProgramName)) return std::nullopt;
  return std::string(line.substr(kProgramName.size()));
}

bool AnswersWithVersion(const Platform& platform, const std::string& path, const std::string& promisedVersion) {
  const std::optional<std::string> line =
      platform.RunForFirstLine(path, std::string(kVersionOption), kVersionAnswerTimeoutMs);
  if (!line) return false;
  const std::optional<std::string> version = VersionOfAnswer(*line);
  if (!version) return false;
  const VersionNumber answered = ParseVersion(*version);
  const VersionNumber promised = ParseVersion(promisedVersion);
  // Numbers are compared, not text: an answer of "1.35.2" matches a promised "1.35".
  return answered.major == promised.major && answered.minor == promised.minor;
}

}  // namespace mc
