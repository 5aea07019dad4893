#include "update/ReplacementScript.h"

#include "update/UpdateNames.h"

namespace mc {
namespace {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string InFolder(const std::string& folder, const std::string& name) {
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

std::string ShellQuote(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string ReplacementScript(const std::string& executable, const std::string& downloaded) {
  const std::string backup = InFolder(FolderOf(executable), UpdateBackupName());
  const std::string installed = InFolder(FolderOf(downloaded), NameOf(executable));
  // Every path is quoted, and a bare name is not looked up in the search path: no file name
  // can add a word or a command to these lines.
  return "#!/bin/sh\n"
         "sleep 1\n"
         "mv -f -- " + ShellQuote(executable) + " " + ShellQuote(backup) + "\n" +
         "mv -f -- " + ShellQuote(downloaded) + " " + ShellQuote(installed) + " && chmod +x -- " +
         ShellQuote(installed) + "\n" +
         "exec " + ShellQuote(executable.find('/') == std::string::npos ? "./" + executable : executable) + "\n";
}

}  // namespace mc
