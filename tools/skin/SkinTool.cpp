#include "tools/skin/SkinTool.h"

#include <minizip/zip.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>

#include "platform/Codepage.h"
#include "platform/Files.h"
#include "platform/Png.h"
#include "skin/ConfigReader.h"
#include "skin/ConfigSchema.h"
#include "skin/IniFile.h"
#include "skin/ImageEnd.h"
#include "skin/SkinImages.h"

namespace mc::tool {
namespace fs = std::filesystem;

namespace {

constexpr const char* kConfigEntry = "config/cg.txt";

// Pictures every skin must hold whatever its links say.
constexpr const char* kRequiredImages[] = {
    "config/main1.png",         "config/style.png",          "config/login_d.png",        "config/login_n.png",
    "config/mm_d.png",          "config/mm_n.png",           "config/logo.png",           "config/7_d.png",
    "config/7_n.png",           "config/unregister_d.png",   "config/unregister_n.png",   "config/change_server_d.png",
    "config/change_server_n.png", "config/login_bg.png",
};

std::string Utf8(const std::string& gbk) { return GbkToUtf8(gbk); }

template <typename Record>
void DumpSection(const std::string& section, const std::vector<KeyDef<Record>>& keys, const Record& record,
                 std::ostream& out) {
  for (const auto& def : keys) {
    out << '[' << section << "] " << def.key << '=';
    if (def.kind == KeyKind::kText) out << Utf8(record.*def.text);
    else out << record.*def.number;
    out << '\n';
  }
}

template <typename Entry>
void DumpNumbered(const char* prefix, const std::vector<KeyDef<Entry>>& keys, const std::vector<Entry>& entries,
                  std::ostream& out) {
  for (size_t i = 0; i < entries.size(); ++i) DumpSection(prefix + std::to_string(i + 1), keys, entries[i], out);
}

// Texts that the client will cut, read again from the raw INI so the full value is known.
class TextChecker {
 public:
  TextChecker(const IniFile& ini, std::ostream& out, int& problems) : ini_(ini), out_(out), problems_(problems) {}

  template <typename Record>
  void Section(const std::string& section, const std::vector<KeyDef<Record>>& keys) {
    for (const auto& def : keys) {
      if (def.kind != KeyKind::kText) continue;
      const char* value = ini_.Get(section.c_str(), def.key);
      if (value == nullptr) continue;
      const std::string full = value;
      if (!IsValidGbk(full)) {
        out_ << "error: [" << section << "] " << def.key << " is not valid GBK text\n";
        ++problems_;
      }
      if (static_cast<int>(full.size()) > def.width - 1) {
        out_ << "error: [" << section << "] " << def.key << " is " << full.size() << " bytes, longer than its "
             << def.width - 1 << "-byte field; the client keeps \"" << Utf8(CutToField(full, def.width)) << "\"\n";
        ++problems_;
      }
    }
  }

 private:
  const IniFile& ini_;
  std::ostream& out_;
  int& problems_;
};

}  // namespace

std::unique_ptr<OpenedSkin> OpenAnySkin(const std::string& path, std::string* error) {
  auto skin = std::make_unique<OpenedSkin>();
  MappedFile::Error mapError = MappedFile::Error::kNone;
  skin->file = MappedFile::Open(path, &mapError);
  if (!skin->file) {
    *error = "cannot open " + path;
    return nullptr;
  }
  const uint8_t* data = skin->file->Data();
  const size_t size = skin->file->Size();
  size_t start = 0;
  if (const auto end = FindImageEnd(data, size)) {
    if (*end >= size) {
      *error = path + " is an executable with no skin package appended";
      return nullptr;
    }
    start = *end;
    skin->appended = true;
  }
  skin->archive = ZipArchive::OpenMemory(data + start, size - start);
  if (!skin->archive) {
    *error = path + ": the skin package is not a ZIP archive that can be opened";
    return nullptr;
  }
  return skin;
}

bool Pack(const std::string& dir, const std::string& out, std::string* error) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    *error = dir + " is not a folder";
    return false;
  }
  std::vector<std::string> names;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_regular_file()) names.push_back(fs::relative(it->path(), dir).generic_string());
  }
  if (ec) {
    *error = "cannot list " + dir + ": " + ec.message();
    return false;
  }
  std::sort(names.begin(), names.end());
  zipFile zip = zipOpen64(out.c_str(), APPEND_STATUS_CREATE);
  if (zip == nullptr) {
    *error = "cannot create " + out;
    return false;
  }
  bool ok = true;
  for (const std::string& name : names) {
    const auto bytes = ReadWholeFile(JoinPath(dir, name));
    zip_fileinfo info{};
    if (!bytes ||
        zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9, 0) != ZIP_OK ||
        zipWriteInFileInZip(zip, bytes->data(), static_cast<unsigned>(bytes->size())) != ZIP_OK ||
        zipCloseFileInZip(zip) != ZIP_OK) {
      *error = "cannot add " + name + " to " + out;
      ok = false;
      break;
    }
  }
  if (zipClose(zip, nullptr) != ZIP_OK && ok) {
    *error = "cannot finish " + out;
    ok = false;
  }
  if (!ok) RemoveFile(out);
  return ok;
}

bool Attach(const std::string& client, const std::string& skinZip, const std::string& out, std::string* error) {
  const auto image = ReadWholeFile(client);
  const auto package = ReadWholeFile(skinZip);
  if (!image || !package) {
    *error = "cannot read " + std::string(!image ? client : skinZip);
    return false;
  }
  const auto end = FindImageEnd(reinterpret_cast<const uint8_t*>(image->data()), image->size());
  if (!end) {
    *error = client + " is not an executable image";
    return false;
  }
  if (!ZipArchive::OpenMemory(reinterpret_cast<const uint8_t*>(package->data()), package->size())) {
    *error = skinZip + " is not a ZIP archive";
    return false;
  }
  if (!WriteWholeFile(out, image->substr(0, *end) + *package, 0755)) {
    *error = "cannot write " + out;
    return false;
  }
  return true;
}

void List(const OpenedSkin& skin, std::ostream& out) {
  for (const auto& entry : skin.archive->List())
    out << entry.uncompressedSize << '\t' << entry.compressedSize << '\t' << entry.name << '\n';
}

bool LoadConfig(const OpenedSkin& skin, Configuration& config, bool* parsed, std::string* error) {
  const auto bytes = skin.archive->Read(kConfigEntry);
  if (!bytes) {
    *error = std::string(kConfigEntry) + " is missing or cannot be read";
    return false;
  }
  if (!LoadConfigurationText(config, reinterpret_cast<const char*>(bytes->data()), bytes->size())) {
    *error = std::string(kConfigEntry) + " does not load as an INI file";
    return false;
  }
  *parsed = ParseConfiguration(config);
  return true;
}

void Dump(const Configuration& config, std::ostream& out) {
  DumpSection("global", GlobalKeys(), config, out);
  for (size_t i = 0; i < config.edgeImages.size(); ++i)
    out << "[global] edgeImage" << i + 1 << '=' << config.edgeImages[i] << '\n';
  DumpNumbered("link", LinkKeys(), config.links, out);
  DumpNumbered("menu", MenuKeys(), config.menus, out);
  DumpNumbered("gamePic", PictureKeys(), config.pictures, out);
  DumpNumbered("gamebutton", GameButtonKeys(), config.gameButtons, out);
}

int Check(const OpenedSkin& skin, std::ostream& out) {
  int problems = 0;
  auto problem = [&](const std::string& what) {
    out << "error: " << what << '\n';
    ++problems;
  };
  Configuration config;
  bool parsed = false;
  std::string error;
  if (!LoadConfig(skin, config, &parsed, &error)) {
    problem(error);
    return problems;
  }
  if (!parsed) problem("linkCount is missing or below 1: the client would stop at start-up");

  // Pictures: present and decodable.
  std::set<std::string> images(std::begin(kRequiredImages), std::end(kRequiredImages));
  for (size_t i = 0; i < config.links.size(); ++i) {
    const int type = config.links[i].type;
    if (type >= 1 && type <= 3) {
      images.insert(LinkImageName(static_cast<int>(i + 1), false));
      images.insert(LinkImageName(static_cast<int>(i + 1), true));
    }
  }
  std::optional<Bitmap> style;
  for (const std::string& name : images) {
    ZipArchive::ReadError readError = ZipArchive::ReadError::kNone;
    const auto bytes = skin.archive->Read(name, &readError);
    if (!bytes) {
      problem(name + (readError == ZipArchive::ReadError::kNotFound ? " is missing" : " cannot be read (corrupt or too large)"));
      continue;
    }
    auto bitmap = DecodePng(bytes->data(), bytes->size());
    if (!bitmap) {
      problem(name + " is not a PNG that decodes");
      continue;
    }
    if (name == entry::kStyleSheet) style = std::move(bitmap);
  }

  // Picture numbers and sprite rectangles.
  auto checkPictureNumber = [&](const std::string& where, int32_t number) {
    if (number < 1 || number > config.picCount)
      problem(where + "=" + std::to_string(number) + " is outside 1.." + std::to_string(config.picCount));
  };
  for (size_t i = 0; i < config.edgeImages.size(); ++i)
    checkPictureNumber("[global] edgeImage" + std::to_string(i + 1), config.edgeImages[i]);
  for (size_t i = 0; i < config.gameButtons.size(); ++i)
    checkPictureNumber("[gamebutton" + std::to_string(i + 1) + "] image", config.gameButtons[i].image);
  if (style) {
    // A button's rectangle is its normal picture; pressed and hover pictures sit below it.
    std::vector<int> stackedPictures(config.pictures.size(), 1);
    for (const auto& button : config.gameButtons)
      if (button.image >= 1 && button.image <= static_cast<int>(config.pictures.size())) stackedPictures[button.image - 1] = 3;
    for (size_t i = 0; i < config.pictures.size(); ++i) {
      const PictureEntry& p = config.pictures[i];
      const int64_t bottom = p.y + static_cast<int64_t>(stackedPictures[i]) * (int64_t{p.height} + p.interval) -
                             (stackedPictures[i] > 1 ? p.interval : 0);
      if (p.x < 0 || p.y < 0 || p.width <= 0 || p.height <= 0 || int64_t{p.x} + p.width > style->Width() ||
          bottom > style->Height()) {
        problem("[gamePic" + std::to_string(i + 1) + "] rectangle (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
                ", " + std::to_string(p.width) + " x " + std::to_string(p.height) +
                (stackedPictures[i] > 1 ? ", three stacked pictures" : "") + ") is not inside config/style.png (" +
                std::to_string(style->Width()) + " x " + std::to_string(style->Height()) + ")");
      }
    }
  }

  // Texts that will be cut, and texts that are not GBK.
  TextChecker texts(*config.ini, out, problems);
  texts.Section("global", GlobalKeys());
  for (int n = 1; n <= static_cast<int>(config.links.size()); ++n) texts.Section("link" + std::to_string(n), LinkKeys());
  for (int n = 1; n <= static_cast<int>(config.menus.size()); ++n) texts.Section("menu" + std::to_string(n), MenuKeys());
  for (int n = 1; n <= static_cast<int>(config.gameButtons.size()); ++n)
    texts.Section("gamebutton" + std::to_string(n), GameButtonKeys());
  return problems;
}

}  // namespace mc::tool
