#include "skin/SkinPackage.h"

#include <cstdio>

#include "platform/Platform.h"
#include "res/Texts.h"
#include "skin/Configuration.h"
#include "skin/ImageEnd.h"

namespace mc {

const char* const kFallbackPackages[3] = {"config.zip", "../config.zip", "../Debug/config.zip"};

namespace {

void ShowStartBox(Platform& platform, std::string_view text, std::string_view caption) {
  platform.MessageBox(nullptr, text::Gbk(text), text::Gbk(caption), kMbOk);
}

// The file that stands in for an appended package: the first fallback that exists, or "".
std::string ChooseFallback(Platform& platform) {
  for (const char* candidate : kFallbackPackages) {
    if (platform.FileHasAttributes(candidate)) return candidate;
  }
  return {};
}

}  // namespace

bool OpenSkinPackage(Configuration& config, Platform& platform) {
  MappedFile::Error error = MappedFile::Error::kNone;
  std::unique_ptr<MappedFile> executable = platform.MapExecutable(&error);
  if (!executable) {
    if (error == MappedFile::Error::kCannotMap)
      ShowStartBox(platform, text::kCreateMapFileFailed, text::kCaptionStartFailed);
    return false;
  }
  // Everything after the end of the image is the appended archive. An image we cannot read
  // the headers of counts as one with nothing appended.
  const PackageLocation location = LocatePackage(executable->Data(), executable->Size());
  if (location.kind == PackageLocation::Kind::kAppended) {
    config.package = ZipArchive::OpenMemory(executable->Data() + location.start, executable->Size() - location.start);
  } else {
    ShowStartBox(platform, text::kNoAppendedPackage, text::kCaptionStartWarning);
    const std::string chosen = ChooseFallback(platform);
    if (chosen.empty()) ShowStartBox(platform, text::kNoConfigZip, text::kCaptionStartWarning);
    // The format has one %s; the chosen name is one of our own constants, never a format.
    char message[1024];
    std::snprintf(message, sizeof message, text::Gbk(text::kNowUsing).c_str(), chosen.c_str());
    platform.MessageBox(nullptr, message, text::Gbk(text::kCaptionStartWarning), kMbOk);
    config.package = ZipArchive::OpenFile(platform.ResolvePath(chosen));
  }
  config.executable = std::move(executable);  // the archive reads from this mapping
  if (!config.package) {
    ShowStartBox(platform, text::kOpenZipFailed, text::kCaptionStartFailed);
    return false;
  }
  return true;
}

std::optional<std::vector<uint8_t>> ReadSkinItem(const Configuration& config, const std::string& name) {
  if (!config.package) return std::nullopt;
  std::optional<std::vector<uint8_t>> item = config.package->Read(name);
  if (config.executable) config.executable->ReleaseResidentPages();
  return item;
}

}  // namespace mc
