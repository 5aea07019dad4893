/*
 * Turns the skin's INI text into the fields of a Configuration in two steps. ReadConfiguration
 * fetches the text from the package and loads it into config.ini; ParseConfiguration then copies
 * values from that parser into the record, so it must run second. The tables of ConfigSchema
 * decide each key's conversion, width and default, except for the edge images, which are read by
 * hand.
 */
#include "skin/ConfigReader.h"

#include <string>
#include <type_traits>

#include "platform/MessageBox.h"
#include "platform/Platform.h"
#include "res/Texts.h"
#include "skin/ConfigSchema.h"
#include "skin/Configuration.h"
#include "skin/IniFile.h"
#include "skin/SkinPackage.h"

namespace mc {
namespace {

constexpr const char* kConfigEntry = "config/cg.txt";
constexpr const char* kGlobal = "global";
constexpr int kEdgeImageCount = 8;
constexpr int32_t kEdgeImageMissing = 9;
// A count far beyond any real skin would only fill memory with default entries until the
// process dies; read at most this many sections of a kind.
constexpr int32_t kMaxSections = 10000;

// A null from Get selects the key's default. An empty value that is returned is still converted,
// so a number becomes 0 rather than its default.
template <typename Record>
void ReadSection(const IniFile& ini, const std::string& section, const std::vector<KeyDef<Record>>& keys,
                 Record& record) {
  for (const auto& def : keys) {
    const char* value = ini.Get(section.c_str(), def.key);
    if constexpr (std::is_same_v<Record, PictureEntry>) {
      // Pictures hold numbers only; no text member exists to write to.
      record.*def.number = value != nullptr ? AtoiLike(value) : def.missingNumber;
    } else if (def.kind == KeyKind::kText) {
      // The default is cut as well, so the width limit holds whichever source is used.
      record.*def.text = CutToField(value != nullptr ? value : def.missingText, def.width);
    } else {
      record.*def.number = value != nullptr ? AtoiLike(value) : def.missingNumber;
    }
  }
}

// Sections are numbered from 1: prefix "link" with count 3 reads link1, link2 and link3. A section
// whose keys are absent still adds an entry of defaults, so positions keep matching the numbers. A
// zero or negative count leaves `out` empty.
template <typename Entry>
void ReadNumbered(const IniFile& ini, const char* prefix, int32_t count, const std::vector<KeyDef<Entry>>& keys,
                  std::vector<Entry>& out) {
  out.clear();
  for (int32_t n = 1; n <= count && n <= kMaxSections; ++n) {
    Entry entry;
    ReadSection(ini, prefix + std::to_string(n), keys, entry);
    out.push_back(std::move(entry));
  }
}

}  // namespace

bool LoadConfigurationText(Configuration& config, const char* data, unsigned long size) {
  return config.ini->Load(data, size);
}

bool ReadConfiguration(Configuration& config, Platform& platform) {
  const auto bytes = ReadSkinItem(config, kConfigEntry);
  if (!bytes) {
    platform.MessageBox(nullptr, text::Gbk(text::kReadIniFailed), text::Gbk(text::kCaptionStartFailed), kMbOk);
    return false;
  }
  if (!LoadConfigurationText(config, reinterpret_cast<const char*>(bytes->data()), bytes->size())) {
    platform.MessageBox(nullptr, text::Gbk(text::kLoadIniFailed), text::Gbk(text::kCaptionStartFailed), kMbOk);
    return false;
  }
  return true;
}

bool ParseConfiguration(Configuration& config) {
  const IniFile& ini = *config.ini;
  ReadSection(ini, kGlobal, GlobalKeys(), config);
  config.edgeImages.clear();
  for (int i = 1; i <= kEdgeImageCount; ++i) {
    const char* value = ini.Get(kGlobal, ("edgeImage" + std::to_string(i)).c_str());
    // Pushed even when the key is absent, so edgeImage1 is at index 0 and edgeImage8 at index 7.
    config.edgeImages.push_back(value != nullptr ? AtoiLike(value) : kEdgeImageMissing);
  }
  // By now the global fields and edge images are already stored; on false the four lists keep
  // whatever they held before.
  if (config.linkCount < 1) return false;
  ReadNumbered(ini, "link", config.linkCount, LinkKeys(), config.links);
  ReadNumbered(ini, "menu", config.menuCount, MenuKeys(), config.menus);
  ReadNumbered(ini, "gamePic", config.picCount, PictureKeys(), config.pictures);
  ReadNumbered(ini, "gamebutton", config.gameButtonCount, GameButtonKeys(), config.gameButtons);
  return true;
}

}  // namespace mc
