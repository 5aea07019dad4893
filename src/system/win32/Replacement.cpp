// The replacement step of a self-update on this system: a .cmd script run by the command
// interpreter, started hidden at idle priority with the number of the process it waits for.
// Implements Platform::ReplacementScriptFileName, WriteReplacement and StartReplacement.
#include <windows.h>

#include <string>
#include <string_view>

#include "platform/Files.h"
#include "platform/Platform.h"
#include "system/win32/ReplacementStart.h"
#include "system/win32/WideText.h"

namespace mc {
namespace {

constexpr std::string_view kScriptSuffix = ".cmd";

// The paths come from the environment the program hands the interpreter (UTF-16, whatever the
// console's code page), never from the script's own bytes; a script started without them does
// nothing.
std::string ScriptText(Platform::AfterReplacement after) {
  const bool startProgram = after == Platform::AfterReplacement::kStartProgram;
  const std::string body =
      "@echo off\r\n"
      "rem Puts a program's update in its place; written by the program, which starts it and then\r\n"
      "rem ends, at once or when the player closes it.\r\n"
      "setlocal DisableDelayedExpansion\r\n"
      "if not defined MC_INSTALLED goto end\r\n"
      "if not defined MC_DOWNLOADED goto end\r\n"
      "if not defined MC_BACKUP goto end\r\n"
      "if not defined MC_CHECK goto end\r\n"
      "set \"ending=%~1\"\r\n"
      "rem Only a process number other than 0 is waited for, and only while the system lists\r\n"
      "rem it; loops read output, never an error level a command may leave unset.\r\n"
      "for /f \"delims=0123456789\" %%c in (\"%ending%.\") do if not \"%%c\"==\".\" set \"ending=\"\r\n"
      "if \"%ending%\"==\"0\" set \"ending=\"\r\n"
      ":wait\r\n"
      "set \"alive=\"\r\n"
      "if defined ending for /f \"tokens=2 delims=,\" %%p in ('tasklist /fi \"PID eq %ending%\" /fo csv /nh 2^>nul')"
      " do if \"%%~p\"==\"%ending%\" set \"alive=1\"\r\n"
      "if defined alive (\r\n"
      "  ping -n 2 127.0.0.1 >nul\r\n"
      "  goto wait\r\n"
      ")\r\n"
      "rem The new program must start in its place and end well, or the old one comes back. Each\r\n"
      "rem step is judged by the files it leaves, not by an error level a command may not set.\r\n"
      "move /y \"%MC_INSTALLED%\" \"%MC_BACKUP%\" >nul 2>&1\r\n"
      "if exist \"%MC_INSTALLED%\" goto done\r\n"
      "if not exist \"%MC_BACKUP%\" goto done\r\n"
      "move /y \"%MC_DOWNLOADED%\" \"%MC_INSTALLED%\" >nul 2>&1\r\n"
      "if not exist \"%MC_INSTALLED%\" goto restore\r\n"
      "\"%MC_INSTALLED%\" \"%MC_CHECK%\" <nul >nul 2>&1\r\n"
      "if errorlevel 1 goto restore\r\n"
      "goto done\r\n"
      ":restore\r\n"
      "if exist \"%MC_INSTALLED%\" del /f /q \"%MC_INSTALLED%\" >nul 2>&1\r\n"
      "move /y \"%MC_BACKUP%\" \"%MC_INSTALLED%\" >nul 2>&1\r\n"
      ":done\r\n"
      "if exist \"%MC_DOWNLOADED%\" del /f /q \"%MC_DOWNLOADED%\" >nul 2>&1\r\n";
  return body + (startProgram ? "start \"\" \"%MC_INSTALLED%\"\r\n" : "") + ":end\r\n";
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

// The interpreter runs the start check without a time-out (it has none, and cannot end a process
// it started by its number): a new program that never answers keeps the script waiting, with the
// new program in place and the old one's backup beside it.
bool Platform::WriteReplacement(const ReplacementPlan& plan, unsigned /*startCheckTimeoutMs*/,
                                AfterReplacement after) const {
  if (!plan.IsComplete()) return false;
  if (WriteWholeFile(plan.script, ScriptText(after), 0644)) return true;
  RemoveFile(plan.script);  // a script cut short must not be run later by anyone
  return false;
}

std::vector<std::string> win32::ReplacementCommand(const ReplacementPlan& plan, unsigned ending, std::string* program) {
  const std::pair<const wchar_t*, std::string> values[] = {
      {L"MC_REPLACEMENT_SCRIPT", "\"" + plan.script + "\""},
      {L"MC_INSTALLED", plan.installed},
      {L"MC_DOWNLOADED", plan.downloaded},
      {L"MC_BACKUP", plan.backup},
      {L"MC_CHECK", plan.startCheckArgument},
  };
  for (const auto& [name, value] : values) {
    if (!SetEnvironmentVariableW(name, win32::Wide(value).c_str())) return {};
  }
  *program = CommandInterpreter();
  return {"/d", "/c", "call", "%MC_REPLACEMENT_SCRIPT%", std::to_string(ending)};
}

bool Platform::StartReplacement(const ReplacementPlan& plan) {
  if (!plan.IsComplete()) return false;
  std::string program;
  const std::vector<std::string> args = win32::ReplacementCommand(plan, GetCurrentProcessId(), &program);
  return !args.empty() && StartHiddenIdle(program, args);
}

}  // namespace mc
