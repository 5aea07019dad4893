// The program's answer to the version option: its skin read as the start routine reads it,
// without a platform, a display or any message box.
#include <cstdio>
#include <memory>

#include "platform/Files.h"
#include "platform/Platform.h"
#include "skin/ConfigReader.h"
#include "skin/Configuration.h"
#include "skin/ImageEnd.h"
#include "skin/SkinPackage.h"
#include "update/VersionOption.h"

namespace mc {
namespace {

constexpr const char* kConfigEntry = "config/cg.txt";

// The package the start routine would open: the one appended to the program, else the first
// fallback archive that exists.
bool OpenPackage(Configuration& config) {
  MappedFile::Error error = MappedFile::Error::kNone;
  std::unique_ptr<MappedFile> program = MappedFile::Open(Platform::RunningProgramPath(), &error);
  if (!program) return false;
  const size_t blockStart = FindImageEnd(program->Data(), program->Size()).value_or(program->Size());
  if (blockStart < program->Size()) {
    config.package = ZipArchive::OpenMemory(program->Data() + blockStart, program->Size() - blockStart);
    config.executable = std::move(program);
  } else {
    for (const char* fallback : kFallbackPackages) {
      if (!PathHasAttributes(fallback)) continue;
      config.package = ZipArchive::OpenFile(fallback);
      break;
    }
  }
  return config.package != nullptr;
}

bool ReadConfigurationQuietly(Configuration& config) {
  if (!OpenPackage(config)) return false;
  const auto bytes = ReadSkinItem(config, kConfigEntry);
  if (!bytes) return false;
  if (!LoadConfigurationText(config, reinterpret_cast<const char*>(bytes->data()), bytes->size())) return false;
  return ParseConfiguration(config);
}

}  // namespace

std::optional<int> AnswerVersionOptionIfAsked(int argc, const char* const* argv) {
  if (argc != 2 || argv[1] != kVersionOption) return std::nullopt;
  Configuration config;
  if (!ReadConfigurationQuietly(config)) {
    std::fputs("microclient: the skin package or its configuration cannot be read\n", stderr);
    return 1;
  }
  const std::string line = VersionAnswer(config.version) + "\n";
  const bool written = std::fwrite(line.data(), 1, line.size(), stdout) == line.size() && std::fflush(stdout) == 0;
  return written ? 0 : 1;
}

}  // namespace mc
