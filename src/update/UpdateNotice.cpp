/*
 * Turns the outcome that asks for a reinstall into a message box. ShowUpdateNotice filters the
 * posted message, UpdateNeedsReinstallText unpacks the offered version from its second parameter,
 * and Fill puts that, the installed version and the folder into the GBK text.
 */
#include "update/UpdateNotice.h"

#include "platform/Codepage.h"
#include "platform/MessageBox.h"
#include "platform/Platform.h"
#include "res/Texts.h"
#include "update/UpdateChecker.h"
#include "update/Version.h"

namespace mc {
namespace {

// Puts each argument in place of the next "%s" of `pattern`.
std::string Fill(std::string pattern, std::initializer_list<std::string> arguments) {
  size_t at = 0;
  for (const std::string& argument : arguments) {
    at = pattern.find("%s", at);
    // Arguments beyond the last placeholder are dropped; placeholders beyond the last argument
    // stay in the text.
    if (at == std::string::npos) break;
    pattern.replace(at, 2, argument);
    // Skips the inserted text, so that a "%s" within a folder's name is not taken for the next
    // placeholder.
    at += argument.size();
  }
  return pattern;
}

}  // namespace

std::string UpdateNeedsReinstallText(uint64_t packedVersion, const std::string& installedVersionGbk,
                                     const std::string& programDirectory) {
  const VersionNumber offered = UnpackVersion(packedVersion);
  const std::string offeredText = std::to_string(offered.major) + "." + std::to_string(offered.minor);
  // The folder's name is in the file system's encoding (UTF-8), the message in GBK.
  return Fill(text::Gbk(text::kUpdateNeedsReinstall), {offeredText, installedVersionGbk, Utf8ToGbk(programDirectory)});
}

bool ShowUpdateNotice(Platform& platform, Window* owner, const UpdateChecker* checker, unsigned message,
                      uint64_t wParam, uint64_t lParam, const std::string& captionGbk) {
  // The id is compared too, so the same message number from another checker shows nothing.
  if (message != kUpdateNeedsReinstall || checker == nullptr || wParam != checker->id) return false;
  platform.MessageBox(owner, UpdateNeedsReinstallText(lParam, checker->localVersion, checker->programDirectory),
                      captionGbk, kMbOk | kMbIconInformation);
  return true;
}

}  // namespace mc
