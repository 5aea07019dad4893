// The replacement step of a self-update on this system: a /bin/sh script, started detached at
// idle priority with the number of the process it waits for. Implements
// Platform::ReplacementScriptFileName, WriteReplacement and StartReplacement.
#include <unistd.h>

#include <algorithm>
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

// Whole seconds, never fewer than the milliseconds asked for: the time-out command takes seconds.
std::string Seconds(unsigned milliseconds) { return std::to_string(std::max(1u, (milliseconds + 999) / 1000)); }

// The paths travel as variables set once at the top, so no file name can add a word or a
// command to the lines that use them. The process to wait for comes as the first argument.
std::string ScriptText(const ReplacementPlan& plan, unsigned startCheckTimeoutMs, Platform::AfterReplacement after) {
  const bool startProgram = after == Platform::AfterReplacement::kStartProgram;
  return "#!/bin/sh\n"
         "# Puts a program's update in its place; written by the program, which starts it and then\n"
         "# ends, at once or when the player closes it.\n"
         "installed=" +
         ShellWord(CommandPath(plan.installed)) + "\n" + "downloaded=" + ShellWord(CommandPath(plan.downloaded)) +
         "\n" + "backup=" + ShellWord(CommandPath(plan.backup)) + "\n" + "check=" + ShellWord(plan.startCheckArgument) +
         "\n" +
         "ending=$1\n"
         "# Whether the program that started this is still running (from the installed file). One\n"
         "# that has ended but that its parent has not collected yet counts as ended.\n"
         "running() {\n"
         "  case $ending in ''|0*|*[!0-9]*) return 1 ;; esac\n"
         "  kill -0 \"$ending\" 2>/dev/null || return 1\n"
         "  read -r stat 2>/dev/null <\"/proc/$ending/stat\" || return 0\n"
         "  stat=${stat##*\") \"}\n"
         "  [ \"${stat%% *}\" != Z ]\n"
         "}\n"
         "while running; do sleep 1; done\n"
         "# The new program must answer in its place in time: one that hangs is killed, with what\n"
         "# it started, and the old one comes back.\n"
         "if mv -f -- \"$installed\" \"$backup\"; then\n"
         "  if ! { mv -f -- \"$downloaded\" \"$installed\" &&\n"
         "         timeout -s KILL " +
         Seconds(startCheckTimeoutMs) +
         " \"$installed\" \"$check\" </dev/null >/dev/null 2>&1; }; then\n"
         "    mv -f -- \"$backup\" \"$installed\"\n"
         "  fi\n"
         "fi\n"
         "rm -f -- \"$downloaded\"\n" +
         (startProgram ? "exec \"$installed\"\n" : "");
}

}  // namespace

std::string Platform::ReplacementScriptFileName(std::string_view stem) const {
  return std::string(stem) + std::string(kScriptSuffix);
}

bool Platform::WriteReplacement(const ReplacementPlan& plan, unsigned startCheckTimeoutMs,
                                AfterReplacement after) const {
  if (!plan.IsComplete()) return false;
  if (WriteWholeFile(plan.script, ScriptText(plan, startCheckTimeoutMs, after), 0644)) return true;
  RemoveFile(plan.script);  // a script cut short must not be run later by anyone
  return false;
}

bool Platform::StartReplacement(const ReplacementPlan& plan) {
  return StartHiddenIdle(kShell, {plan.script, std::to_string(getpid())});
}

}  // namespace mc
