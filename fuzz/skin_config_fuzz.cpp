// Fuzz target for the configuration reader: INI bytes -> configuration record, as the client
// reads config/cg.txt, then what is made from the record's numbers and names (control
// rectangles, the shortcut's file name) and the skin tool's dump. Besides the sanitizers' own
// checks it holds every run to what the reader promises:
// - every text fits its field with the terminating zero;
// - each kind of numbered section yields its count of entries, at most the bound, none below 0;
// - control rectangles stay within their bounds;
// - the shortcut's file name holds no slash or control byte, does not begin with a dot, and
//   is its own file name.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string>

#include "skin/ConfigReader.h"
#include "skin/ConfigSchema.h"
#include "skin/Configuration.h"
#include "skin/ControlBounds.h"
#include "skin/ShortcutName.h"
#include "tools/skin/SkinTool.h"

namespace {

[[noreturn]] void Fail() { __builtin_trap(); }

class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
};

constexpr int32_t kMaxSections = 10000;  // as the reader bounds them

template <typename Record>
void CheckTexts(const std::vector<mc::KeyDef<Record>>& keys, const Record& record) {
  for (const auto& def : keys)
    if (def.kind == mc::KeyKind::kText && static_cast<int>((record.*def.text).size()) > def.width - 1) Fail();
}

template <typename Entry>
void CheckNumbered(int32_t count, const std::vector<mc::KeyDef<Entry>>& keys, const std::vector<Entry>& entries) {
  if (entries.size() != static_cast<size_t>(std::clamp(count, 0, kMaxSections))) Fail();
  for (const Entry& entry : entries) CheckTexts(keys, entry);
}

void CheckRect(const mc::Rect& r) {
  if (r.left < -mc::kMaxControlOffset || r.left > mc::kMaxControlOffset || r.top < -mc::kMaxControlOffset ||
      r.top > mc::kMaxControlOffset || r.Width() < 0 || r.Width() > mc::kMaxControlSide || r.Height() < 0 ||
      r.Height() > mc::kMaxControlSide)
    Fail();
}

void CheckStem(const std::string& stem) {
  if (!stem.empty() && stem.front() == '.') Fail();
  for (const char c : stem)
    if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) Fail();
  if (mc::ShortcutFileStem(stem) != stem) Fail();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mc::Configuration config;
  if (!mc::LoadConfigurationText(config, reinterpret_cast<const char*>(data), size)) return 0;
  const bool parsed = mc::ParseConfiguration(config);
  CheckTexts(mc::GlobalKeys(), config);
  if (config.edgeImages.size() != 8) Fail();
  if (parsed) {
    CheckNumbered(config.linkCount, mc::LinkKeys(), config.links);
    CheckNumbered(config.menuCount, mc::MenuKeys(), config.menus);
    CheckNumbered(config.picCount, mc::PictureKeys(), config.pictures);
    CheckNumbered(config.gameButtonCount, mc::GameButtonKeys(), config.gameButtons);
  } else if (!config.links.empty() || !config.menus.empty() || !config.pictures.empty() ||
             !config.gameButtons.empty()) {
    Fail();
  }
  for (const mc::LinkEntry& link : config.links) CheckRect(mc::ControlRect(link.x, link.y, link.width, link.height));
  for (const mc::PictureEntry& p : config.pictures) CheckRect(mc::ControlRect(p.x, p.y, p.width, p.height));
  CheckStem(mc::ShortcutFileStem(config.shortcutName));

  NullBuffer nowhere;
  std::ostream out(&nowhere);
  mc::tool::Dump(config, out);
  return 0;
}
