/*
 * Implements the skin tool's operations on packages: opening one, alone or appended to an
 * executable, packing a folder, attaching a package to a client, and listing or printing what a
 * package holds. Reading starts with OpenAnySkin, whose result goes to List and LoadConfig; the
 * configuration that LoadConfig fills is what Dump prints. Pack and Attach work on files directly.
 * Operations that can fail describe the failure in `error` and return false or null.
 */
#include "tools/skin/SkinTool.h"

#include <minizip/zip.h>
#ifdef _WIN32
#include <minizip/iowin32.h>

#include "system/win32/WideText.h"
#endif

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "platform/Codepage.h"
#include "platform/Files.h"
#include "skin/ConfigReader.h"
#include "skin/ConfigSchema.h"
#include "skin/ImageEnd.h"
#include "tools/skin/PrintableText.h"

namespace mc::tool {
namespace fs = std::filesystem;

namespace {

constexpr const char* kConfigEntry = "config/cg.txt";

// Prints one record as "[section] key=value" lines in the order of the key table. Each definition
// holds member pointers into the record type, and its kind decides which of them is valid to
// follow. Text is stored as GBK, so it is converted and then escaped.
template <typename Record>
void DumpSection(const std::string& section, const std::vector<KeyDef<Record>>& keys, const Record& record,
                 std::ostream& out) {
  for (const auto& def : keys) {
    out << '[' << section << "] " << def.key << '=';
    if (def.kind == KeyKind::kText)
      out << EscapeForTerminal(GbkToUtf8(record.*def.text));
    else
      out << record.*def.number;
    out << '\n';
  }
}

// Numbers the sections from 1 as the INI file does: the first entry under the prefix "link" is
// printed as [link1].
template <typename Entry>
void DumpNumbered(const char* prefix, const std::vector<KeyDef<Entry>>& keys, const std::vector<Entry>& entries,
                  std::ostream& out) {
  for (size_t i = 0; i < entries.size(); ++i) DumpSection(prefix + std::to_string(i + 1), keys, entries[i], out);
}

// The tool's paths are UTF-8; a path made from a narrow string would be read in the ANSI code
// page on Windows.
fs::path PathOf(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

// The generic form has forward slashes on every platform, which is the separator ZIP entry names
// use.
std::string GenericUtf8(const fs::path& path) {
  const std::u8string text = path.generic_u8string();
  return std::string(text.begin(), text.end());
}

zipFile CreateZip(const std::string& path) {
#ifdef _WIN32
  // The wide-character functions let minizip create files whose names the ANSI code page cannot
  // express. Both branches return null on failure, which Pack tests.
  zlib_filefunc64_def functions;
  fill_win32_filefunc64W(&functions);
  return zipOpen2_64(win32::Wide(path).c_str(), APPEND_STATUS_CREATE, nullptr, &functions);
#else
  return zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
#endif
}

// The files to pack: regular files under `dir`, named relative to it. A symbolic link is
// refused rather than followed: followed, it would pack a file from outside the folder (and
// a name made from its target could climb out of the folder when unpacked). Sockets, FIFOs
// and devices are refused too; a FIFO would block the reading of it.
bool CollectFiles(const std::string& dir, std::vector<std::string>& names, std::string* error) {
  std::error_code ec;
  const fs::path root = PathOf(dir);
  // The error code is tested before the iterator because a failed step also ends the iteration;
  // the test after the loop tells a failure from a normal end.
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // Looks at the entry itself and not at a link's target; a status that followed links would
    // never show the symbolic link refused below.
    const fs::file_status status = it->symlink_status(ec);
    if (ec) break;
    const std::string name = GenericUtf8(it->path().lexically_relative(root));
    // The iterator descends by itself, so folders appear only as part of their files' names, and
    // an empty folder leaves nothing in the package.
    if (fs::is_directory(status)) continue;
    if (fs::is_symlink(status)) {
      *error = name + " is a symbolic link: only regular files are packed";
      return false;
    }
    if (!fs::is_regular_file(status)) {
      *error = name + " is not a regular file";
      return false;
    }
    names.push_back(name);
  }
  if (ec) {
    *error = "cannot list " + dir + ": " + ec.message();
    return false;
  }
  // Listing order depends on the file system; sorting makes the entry order the same for the same
  // set of names.
  std::sort(names.begin(), names.end());
  return true;
}

}  // namespace

// Opens a bare package or the one at the end of an executable. The archive is opened over the
// mapped bytes, and the returned object holds both the mapping and the archive.
std::unique_ptr<OpenedSkin> OpenAnySkin(const std::string& path, std::string* error) {
  auto skin = std::make_unique<OpenedSkin>();
  MappedFile::Error mapError = MappedFile::Error::kNone;
  skin->file = MappedFile::Open(path, &mapError);
  if (!skin->file) {
    *error = mapError == MappedFile::Error::kCannotMap ? path + " is not a regular file that can be read"
                                                       : "cannot open " + path;
    return nullptr;
  }
  const uint8_t* data = skin->file->Data();
  const size_t size = skin->file->Size();
  // The client's own rule decides where its package begins.
  const PackageLocation location = LocatePackage(data, size);
  // Stays 0 for a file that is not an executable, so the whole file is taken as the archive. For a
  // package appended at 5000 in a file of 8000 bytes, the archive gets the last 3000.
  size_t start = 0;
  switch (location.kind) {
    case PackageLocation::Kind::kAppended:
      start = location.start;
      skin->appended = true;
      break;
    case PackageLocation::Kind::kNothingAppended:
      *error = path + " is an executable with no skin package appended";
      return nullptr;
    case PackageLocation::Kind::kDamagedImage:
      *error = path + " is an executable whose headers are damaged: the client finds no skin package in it";
      return nullptr;
    case PackageLocation::Kind::kNotAnImage:
      break;  // a bare package or a config.zip
  }
  skin->archive = ZipArchive::OpenMemory(data + start, size - start);
  if (!skin->archive) {
    *error = path + ": the skin package is not a ZIP archive that can be opened";
    return nullptr;
  }
  return skin;
}

// Names are collected before the output is created, so a new output file placed inside `dir` does
// not end up in its own list.
bool Pack(const std::string& dir, const std::string& out, std::string* error) {
  std::error_code ec;
  if (!fs::is_directory(PathOf(dir), ec)) {
    *error = dir + " is not a folder";
    return false;
  }
  std::vector<std::string> names;
  if (!CollectFiles(dir, names, error)) return false;
  zipFile zip = CreateZip(out);
  if (zip == nullptr) {
    *error = "cannot create " + out;
    return false;
  }
  bool ok = true;
  for (const std::string& name : names) {
    const std::string path = JoinPath(dir, name);
    std::error_code sizeError;
    // On failure file_size returns the largest possible value, which would look like an oversized
    // file. The second condition lets such a file go on to the read below, which has its own error
    // message.
    if (fs::file_size(PathOf(path), sizeError) > ZipArchive::kMaxEntrySize && !sizeError) {
      *error = name + " is larger than the client reads an entry (" + std::to_string(ZipArchive::kMaxEntrySize >> 20) +
               " MiB)";
      ok = false;
      break;
    }
    const auto bytes = ReadWholeFile(path);
    zip_fileinfo info{};
    // The size is tested again on the bytes actually read, since the size query may have failed or
    // the file may have grown since. The null test has to stay first, as the later conditions use
    // the bytes.
    if (!bytes || bytes->size() > ZipArchive::kMaxEntrySize ||
        zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9, 0) != ZIP_OK ||
        zipWriteInFileInZip(zip, bytes->data(), static_cast<unsigned>(bytes->size())) != ZIP_OK ||
        zipCloseFileInZip(zip) != ZIP_OK) {
      *error = "cannot add " + name + " to " + out;
      ok = false;
      break;
    }
  }
  // Closing comes first in the condition so that it also happens after an earlier failure and
  // releases the handle. The test of `ok` keeps the earlier error message from being replaced.
  if (zipClose(zip, nullptr) != ZIP_OK && ok) {
    *error = "cannot finish " + out;
    ok = false;
  }
  // Done after the close, because Windows does not normally delete a file that is still open. No
  // partial package is left under the output name.
  if (!ok) RemoveFile(out);
  return ok;
}

// Writes the client up to the end of its image, followed by the package. Whatever was appended
// before is dropped: a client of 1000 bytes whose image ends at 800, with a package of 300, gives
// 1100 bytes.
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
  // The archive is opened only as a test and discarded; the package's bytes are written unchanged.
  if (!ZipArchive::OpenMemory(reinterpret_cast<const uint8_t*>(package->data()), package->size())) {
    *error = skinZip + " is not a ZIP archive";
    return false;
  }
  // Mode 0755 keeps the result executable where the system has such permissions.
  if (!WriteWholeFile(out, image->substr(0, *end) + *package, 0755)) {
    *error = "cannot write " + out;
    return false;
  }
  return true;
}

// Writes one line per entry: unpacked size, packed size and name, separated by tabs. Names are
// escaped, so a tab or line break inside one cannot disturb the columns.
bool List(const OpenedSkin& skin, std::ostream& out, std::string* error) {
  const auto entries = skin.archive->List();
  if (!entries) {
    *error = "the package's central directory is damaged";
    return false;
  }
  for (const auto& entry : *entries)
    out << entry.uncompressedSize << '\t' << entry.compressedSize << '\t' << PrintableEntryName(entry.name) << '\n';
  return true;
}

// Separates two kinds of failure. False means that there is no usable text, and `parsed` is left
// untouched; true with `parsed` false means that the text loaded but ParseConfiguration turned it
// down, and the caller decides what that means.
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

// The configuration itself is the record for the global keys. The edge images are a list of
// numbers and not keyed fields, so they are written by hand in the same line format.
void Dump(const Configuration& config, std::ostream& out) {
  DumpSection("global", GlobalKeys(), config, out);
  for (size_t i = 0; i < config.edgeImages.size(); ++i)
    out << "[global] edgeImage" << i + 1 << '=' << config.edgeImages[i] << '\n';
  DumpNumbered("link", LinkKeys(), config.links, out);
  DumpNumbered("menu", MenuKeys(), config.menus, out);
  DumpNumbered("gamePic", PictureKeys(), config.pictures, out);
  DumpNumbered("gamebutton", GameButtonKeys(), config.gameButtons, out);
}

}  // namespace mc::tool
