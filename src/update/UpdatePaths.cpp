/*
 * Works out both ends of a download from a configured path: the local file and the server address.
 * These are operations on text alone, and none looks at the disk.
 */
#include "update/UpdatePaths.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace mc {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  // The size test comes first because std::equal would otherwise read past the end of a shorter
  // text.
  return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

}  // namespace

// 4294967295 becomes "-1".
std::string TickText(uint32_t tickCount) { return std::to_string(static_cast<int32_t>(tickCount)); }

std::string FileNameOfPath(std::string_view path) {
  const size_t cut = path.find_last_of("/\\");
  // A path that ends in a separator gives an empty name.
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string FolderOfPath(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

std::string LocalFileOfPath(const std::string& folder, const std::string& tickText, std::string_view path) {
  std::string local = folder;
  // Folder "/opt/mc", tick text "5" and path "/v/new.txt" give "/opt/mc/5new.txt".
  if (local.empty() || local.back() != '/') local += '/';
  return local + tickText + FileNameOfPath(path);
}

std::string UrlOfPath(const std::string& server, int32_t port, const std::string& path) {
  if (server.empty()) return {};
  // An https server is taken as given, so the update travels with certificate checks.
  const bool hasScheme = StartsWithNoCase(server, "http://") || StartsWithNoCase(server, "https://");
  return (hasScheme ? "" : "http://") + server + ":" + std::to_string(port) + path;
}

}  // namespace mc
