// Desktop shortcuts as XDG desktop entries; shared by every backend.
#include "system/DesktopEntry.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/Files.h"

namespace mc {
namespace {

// Reserved characters inside a quoted argument of an Exec line, which take a backslash.
bool NeedsEscape(char c) { return c == '"' || c == '`' || c == '$' || c == '\\'; }

// Quotes one argument for an Exec line. '%' starts a field code there, so it is doubled.
std::string QuoteExecArgument(const std::string& arg) {
  std::string out = "\"";
  for (char c : arg) {
    if (NeedsEscape(c)) out += '\\';
    if (c == '%') out += '%';
    out += c;
  }
  out += '"';
  return out;
}

// Entry values use escapes of their own: \s \n \t \r \\.
std::string UnescapeValue(const std::string& value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    const char c = value[++i];
    out += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
  }
  return out;
}

std::string EscapeValue(const std::string& value) {
  std::string out;
  for (char c : value) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\t')
      out += "\\t";
    else
      out += c;
  }
  return out;
}

// The first word of an Exec line, with quoting and field-code escapes undone.
std::string FirstExecArgument(const std::string& exec) {
  size_t i = exec.find_first_not_of(' ');
  if (i == std::string::npos) return {};
  std::string arg;
  if (exec[i] == '"') {
    for (++i; i < exec.size() && exec[i] != '"'; ++i) {
      if (exec[i] == '\\' && i + 1 < exec.size() && NeedsEscape(exec[i + 1])) ++i;
      arg += exec[i];
    }
  } else {
    for (; i < exec.size() && exec[i] != ' '; ++i) arg += exec[i];
  }
  std::string out;
  for (size_t k = 0; k < arg.size(); ++k) {
    if (arg[k] == '%' && k + 1 < arg.size() && arg[k + 1] == '%') ++k;
    out += arg[k];
  }
  return out;
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The same file for both paths, once links are followed; a path that cannot be resolved is
// compared as it is written.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  const auto canonicalA = std::filesystem::canonical(a, ec);
  if (ec) return a == b;
  const auto canonicalB = std::filesystem::canonical(b, ec);
  return !ec && canonicalA == canonicalB;
}

}  // namespace

std::vector<std::string> MenuEntryFolders() {
  std::vector<std::string> folders;
  std::string user = Environment("XDG_DATA_HOME");
  if (user.empty() && !Environment("HOME").empty()) user = JoinPath(Environment("HOME"), ".local/share");
  if (!user.empty()) folders.push_back(JoinPath(user, "applications"));
  std::string system = Environment("XDG_DATA_DIRS");
  if (system.empty()) system = "/usr/local/share:/usr/share";
  std::istringstream parts(system);
  std::string part;
  while (std::getline(parts, part, ':')) {
    // Only absolute folders count: a relative entry in XDG_DATA_DIRS is ignored.
    if (!part.empty() && part[0] == '/') folders.push_back(JoinPath(part, "applications"));
  }
  return folders;
}

bool HasMenuEntryFor(const std::string& program) {
  const std::string name = std::filesystem::path(program).filename().string();
  if (name.empty()) return false;
  for (const std::string& folder : MenuEntryFolders()) {
    const auto target = ReadLinkTarget(JoinPath(folder, name + ".desktop"));
    if (target && !target->empty() && (*target)[0] == '/' && SameFile(*target, program)) return true;
  }
  return false;
}

std::optional<std::string> ReadLinkTarget(const std::string& linkPath) {
  const auto text = ReadWholeFile(linkPath);
  if (!text) return std::nullopt;
  std::istringstream lines(*text);
  std::string line;
  bool inMainGroup = false;
  bool isApplication = false;
  std::string exec;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      inMainGroup = line == "[Desktop Entry]";
      continue;
    }
    if (!inMainGroup) continue;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = line.substr(0, eq);
    std::string value = line.substr(eq + 1);
    while (!key.empty() && key.back() == ' ') key.pop_back();
    const size_t start = value.find_first_not_of(' ');
    value = start == std::string::npos ? std::string() : value.substr(start);
    if (key == "Type") isApplication = value == "Application";
    if (key == "Exec") exec = UnescapeValue(value);
  }
  if (!isApplication || exec.empty()) return std::nullopt;
  return FirstExecArgument(exec);
}

bool WriteLink(const std::string& linkPath, const std::string& target, const std::string& displayName,
               const std::string& workingDirectory) {
  std::string entry = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
  entry += "Name=" + EscapeValue(displayName) + "\n";
  entry += "Exec=" + EscapeValue(QuoteExecArgument(target)) + "\n";
  if (!workingDirectory.empty()) entry += "Path=" + EscapeValue(workingDirectory) + "\n";
  entry += "Terminal=false\n";
  return WriteWholeFile(linkPath, entry, 0755);
}

}  // namespace mc
