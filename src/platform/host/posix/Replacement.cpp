// The replacement step of a self-update on this system: a /bin/sh script, started detached at
// idle priority. Implements Platform::ReplacementScriptFileName, WriteReplacement and
// StartReplacement.
#include <string>
#include <string_view>

#include "platform/Files.h"
#include "platform/Platform.h"

namespace mc {
namespace {

constexpr const char* kShell = "/bin/sh";
constexpr std::string_view kScriptSuffix = ".sh";

// `text` as one word for the shell, whatever bytes it holds: in single quotes, each single
// quote written as '\''.
std::string ShellWord(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// A path the shell runs as it is, never looks up in the search path, and never takes for an
// option: the plan's paths are absolute, but a relative one still names a file here.
std::string CommandPath(const std::string& path) { return path.front() == '/' ? path : "./" + path; }

// The paths travel as variables set once at the top, so no file name can add a word or a
// command to the lines that use them.
std::string ScriptText(const ReplacementPlan& plan) {
  return "#!/bin/sh\n"
         "# Puts a program's update in its place; written by the program just before it ended.\n"
         "installed=" + ShellWord(CommandPath(plan.installed)) + "\n" +
         "downloaded=" + ShellWord(CommandPath(plan.downloaded)) + "\n" +
         "backup=" + ShellWord(CommandPath(plan.backup)) + "\n" +
         "check=" + ShellWord(plan.startCheckArgument) + "\n" +
         "# Let the ending program go first.\n"
         "sleep 1\n"
         "if mv -f -- \"$installed\" \"$backup\"; then\n"
         "  if mv -f -- \"$downloaded\" \"$installed\" && \"$installed\" \"$check\" >/dev/null 2>&1; then\n"
         "    exec \"$installed\"\n"
         "  fi\n"
         "  # The new program does not start in its place: the old one comes back.\n"
         "  mv -f -- \"$backup\" \"$installed\"\n"
         "fi\n"
         "rm -f -- \"$downloaded\"\n"
         "exec \"$installed\"\n";
}

bool IsComplete(const ReplacementPlan& plan) {
  return !plan.installed.empty() && !plan.downloaded.empty() && !plan.backup.empty() && !plan.script.empty() &&
         !plan.startCheckArgument.empty();
}

}  // namespace

std::string Platform::ReplacementScriptFileName(std::string_view stem) const {
  return std::string(stem) + std::string(kScriptSuffix);
}

bool Platform::WriteReplacement(const ReplacementPlan& plan) const {
  if (!IsComplete(plan)) return false;
  if (WriteWholeFile(plan.script, ScriptText(plan), 0644)) return true;
  RemoveFile(plan.script);  // a script cut short must not be run later by anyone
  return false;
}

bool Platform::StartReplacement(const ReplacementPlan& plan) { return StartHiddenIdle(kShell, {plan.script}); }

}  // namespace mc
