// The replacement step of a self-update on this system: a .cmd script run by the command
// interpreter, started hidden at idle priority with the number of the process it waits for.
// Implements Platform::ReplacementScriptFileName, WriteReplacement and StartReplacement.
#include <windows.h>

#include <string>
#include <string_view>

#include "platform/Files.h"
#include "platform/Platform.h"
#include "system/win32/WideText.h"

namespace mc {
namespace {

constexpr std::string_view kScriptSuffix = ".cmd";
// The script's path travels in the environment, quotes and all: the interpreter's own reading
// of a command line cannot then split it or take its parentheses or ampersands for syntax.
constexpr const wchar_t* kScriptVariable = L"MC_REPLACEMENT_SCRIPT";

// A `set "name=value"` line. Windows paths hold no double quote; a percent sign is doubled so
// that the line's own expansion gives it back.
std::string SetLine(std::string_view name, std::string_view value) {
  std::string line = "set \"";
  line.append(name).append("=");
  for (const char c : value) line += c == '%' ? std::string("%%") : std::string(1, c);
  return line + "\"\r\n";
}

std::string ScriptText(const ReplacementPlan& plan, Platform::AfterReplacement after) {
  const bool startProgram = after == Platform::AfterReplacement::kStartProgram;
  return "@echo off\r\n"
         "rem Puts a program's update in its place; written by the program, which starts it and then\r\n"
         "rem ends, at once or when the player closes it. UTF-8 from the next line on.\r\n"
         "chcp 65001 >nul\r\n"
         "setlocal DisableDelayedExpansion\r\n" +
         SetLine("installed", plan.installed) + SetLine("downloaded", plan.downloaded) +
         SetLine("backup", plan.backup) + SetLine("check", plan.startCheckArgument) +
         "set \"ending=%~1\"\r\n"
         "rem Only a process number is waited for.\r\n"
         "echo(%ending%| findstr /r /x \"[1-9][0-9]*\" >nul || set \"ending=\"\r\n"
         ":wait\r\n"
         "if defined ending (\r\n"
         "  tasklist /fi \"PID eq %ending%\" /fo csv /nh 2>nul | find \"\"\"%ending%\"\"\" >nul && (\r\n"
         "    ping -n 2 127.0.0.1 >nul\r\n"
         "    goto wait\r\n"
         "  )\r\n"
         ")\r\n"
         "rem The new program must start in its place and end well, or the old one comes back.\r\n"
         "move /y \"%installed%\" \"%backup%\" >nul || goto done\r\n"
         "move /y \"%downloaded%\" \"%installed%\" >nul || goto restore\r\n"
         "\"%installed%\" \"%check%\" <nul >nul 2>&1 || goto restore\r\n"
         "goto done\r\n"
         ":restore\r\n"
         "move /y \"%backup%\" \"%installed%\" >nul\r\n"
         ":done\r\n"
         "if exist \"%downloaded%\" del /f /q \"%downloaded%\" >nul 2>&1\r\n" +
         (startProgram ? "start \"\" \"%installed%\"\r\n" : "");
}

std::string CommandInterpreter() {
  wchar_t folder[MAX_PATH] = {};
  const UINT n = GetSystemDirectoryW(folder, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return "cmd.exe";
  return JoinPath(win32::Narrow(folder), "cmd.exe");
}

}  // namespace

std::string Platform::ReplacementScriptFileName(std::string_view stem) const {
  return std::string(stem) + std::string(kScriptSuffix);
}

// The interpreter runs without a time-out on the start check: one that never ends keeps the old
// program's backup and the script waiting, and the player's next start still has the program.
bool Platform::WriteReplacement(const ReplacementPlan& plan, unsigned /*startCheckTimeoutMs*/,
                                AfterReplacement after) const {
  if (!plan.IsComplete()) return false;
  if (WriteWholeFile(plan.script, ScriptText(plan, after), 0644)) return true;
  RemoveFile(plan.script);  // a script cut short must not be run later by anyone
  return false;
}

bool Platform::StartReplacement(const ReplacementPlan& plan) {
  const std::wstring quoted = L"\"" + win32::Wide(plan.script) + L"\"";
  if (!SetEnvironmentVariableW(kScriptVariable, quoted.c_str())) return false;
  return StartHiddenIdle(CommandInterpreter(),
                         {"/d", "/c", "call", "%MC_REPLACEMENT_SCRIPT%", std::to_string(GetCurrentProcessId())});
}

}  // namespace mc
