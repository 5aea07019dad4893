/*
 * Tries both leftover names in the program's folder and in the current directory, and deletes each
 * file found unless its path equals the running program's resolved path.
 */
#include "update/UpdateLeftovers.h"

#include "platform/Files.h"
#include "update/UpdateNames.h"
#include "update/UpdatePaths.h"

namespace mc {

void DeleteUpdateLeftovers(Platform& platform) {
  const std::string program = platform.ResolvePath(platform.ExecutablePath());
  for (const std::string& folder : {FolderOfPath(program), platform.CurrentDirectory()}) {
    // A program path without a folder part leaves nothing to search here.
    if (folder.empty()) continue;
    for (const std::string& name : {UpdateBackupName(platform), UpdateScriptName(platform)}) {
      const std::string path = JoinPath(folder, name);
      if (path != program && platform.FileHasAttributes(path)) platform.DeleteFile(path);
    }
  }
}

}  // namespace mc
