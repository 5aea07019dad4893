/*
 * Turns a branded client, a program image with a skin appended, into a .deb and a .tar.gz in the
 * output folder. MakePackages reads the image, Identify settles the names and fields, and
 * ShippedProgram strips the executable part and puts the skin back behind it. BuildDeb and
 * BuildTarball then each lay out a Tree and run dpkg-deb or tar on it. The trees share one
 * WorkFolder, which goes away on return. Identity's texts are folded or checked before they become
 * paths or control lines, and a failure travels up as false or nullopt.
 */
#include "tools/skin/Package.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <vector>

#include "platform/Codepage.h"
#include "platform/Files.h"
#include "platform/Md5.h"
#include "res/ProgramIcon.h"
#include "skin/ImageEnd.h"
#include "tools/skin/Command.h"
#include "tools/skin/DebianNames.h"
#include "tools/skin/IconPng.h"
#include "tools/skin/InstallScript.h"
#include "tools/skin/SkinTool.h"

namespace mc::tool {
namespace fs = std::filesystem;

namespace {

// The sizes of the icon theme's application icons that desktops look for.
constexpr std::array<int, 8> kIconSizes = {16, 22, 24, 32, 48, 64, 128, 256};

// What the program loads on first use, which dpkg-shlibdeps cannot see: the HTTP library (the
// GnuTLS build or the OpenSSL one), and the media plugins the web engine plays game sound and
// video with, AAC and H.264 included.
constexpr const char* kLoadedLater = "libcurl3-gnutls | libcurl4";
// Commas join packages that must all be present, while '|' above offers a choice; both texts go
// into Depends as they stand.
constexpr const char* kMediaPlugins =
    "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-plugins-bad, gstreamer1.0-libav";
// The same for install.sh, by library name.
constexpr const char* kLoadedLaterLibraries = "libcurl-gnutls.so.4 | libcurl.so.4";

// A folder of the tool's work, removed with everything in it when the tool is done.
class WorkFolder {
 public:
  // mkdtemp replaces the X's in `pattern` itself, so the real name is known only after the call.
  // On failure `path_` stays empty, which the caller has to test through Path().
  explicit WorkFolder(const std::string& parent, const std::string& name) {
    std::string pattern = JoinPath(parent, "." + name + "-package-XXXXXX");
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  // The error_code form of remove_all reports a failure without throwing, which a destructor must
  // not do.
  ~WorkFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  // Two copies would own one folder, and the first to end would remove it under the other.
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Files of a package tree, written with the modes a package wants whatever the umask.
class Tree {
 public:
  explicit Tree(std::string root) : root_(std::move(root)) {}
  const std::string& Root() const { return root_; }

  // Makes each level in turn, so that every one gets mode 0755: "usr/bin" sets the root, then usr,
  // then usr/bin. An empty `relative` makes the root alone, and a folder that exists already is no
  // error. When a folder cannot be made, the permissions call on it fails as well, so the one test
  // of `ec` after both is enough.
  bool Folder(const std::string& relative) {
    std::error_code ec;
    fs::path at = root_;
    fs::create_directories(at, ec);
    fs::permissions(at, fs::perms(0755), ec);
    if (ec) return false;
    for (const auto& part : fs::path(relative)) {
      at /= part;
      fs::create_directory(at, ec);
      fs::permissions(at, fs::perms(0755), ec);
      if (ec) return false;
    }
    return true;
  }

  bool File(const std::string& relative, const std::string& bytes, unsigned mode = 0644) {
    const fs::path path = fs::path(root_) / relative;
    if (!Folder(path.parent_path().lexically_relative(root_).string())) return false;
    if (!WriteWholeFile(path.string(), bytes, mode)) return false;
    std::error_code ec;
    // The umask may have taken bits away at creation: under 077, 0644 would become 0600. Setting
    // the mode again makes it exact.
    fs::permissions(path, static_cast<fs::perms>(mode), ec);
    return !ec;
  }

  bool Png(const std::string& relative, const Bitmap& bitmap) {
    const fs::path path = fs::path(root_) / relative;
    return Folder(path.parent_path().lexically_relative(root_).string()) && WriteIconPng(bitmap, path.string());
  }

  // `target` is stored as text and need not exist; a relative one counts from the folder that
  // holds the link. A path already taken is an error.
  bool Link(const std::string& relative, const std::string& target) {
    const fs::path path = fs::path(root_) / relative;
    if (!Folder(path.parent_path().lexically_relative(root_).string())) return false;
    std::error_code ec;
    fs::create_symlink(target, path, ec);
    return !ec;
  }

 private:
  std::string root_;
};

// The whole input goes through one deflate call and its size is held in a uInt, so this suits
// short documents, not files of 4 GiB or more.
std::optional<std::string> Gzip(const std::string& bytes) {
  // Level 9 and no name or time in the header, as packages want their compressed documents.
  z_stream stream{};
  // Window bits of 15 ask for the largest window, and the added 16 makes zlib write a gzip header
  // and trailer instead of its own.
  if (deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) return std::nullopt;
  // With room for the worst case, one call with Z_FINISH reaches the end of the stream, so any
  // other status below is a failure.
  std::string out(deflateBound(&stream, bytes.size()) + 64, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (status != Z_STREAM_END) return std::nullopt;
  return out;
}

std::tm UtcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  return utc;
}

// The English day and month names are spelled out because strftime would follow the locale.
// tm_wday counts from Sunday as 0, tm_mon from January as 0 and tm_year from 1900, so a tm_year of
// 125 prints as 2025.
std::string Rfc2822Now() {
  const std::tm utc = UtcNow();
  static const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char text[64];
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", kDays[utc.tm_wday], utc.tm_mday,
                kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

// What the package says about the program; every text is one line already.
struct Identity {
  // A name that FoldPackageName leaves unchanged, so it can stand in paths, control fields and the
  // install script as it is.
  std::string name;
  std::string version;
  std::string architecture;
  // Falls back to the name when the skin's title is blank, so it is not empty once Identify
  // succeeds.
  std::string title;
  std::string maintainer;
};

// A desktop entry's value: a backslash starts an escape there.
std::string EntryValue(const std::string& text) {
  std::string value;
  // The title A\B is written as A\\B; other bytes, those of UTF-8 characters included, pass
  // unchanged.
  for (const char c : text) value += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return value;
}

// The menu entry, without its Exec line when `exec` is empty (install.sh adds its own).
std::string MenuEntry(const Identity& id, const std::string& exec) {
  std::string entry = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
  entry += "Name=" + EntryValue(id.title) + "\n";
  entry += "Comment=" + EntryValue(id.title) + "\n";
  entry += "Icon=" + id.name + "\n";
  entry += "Terminal=false\nCategories=Game;\n";
  entry += "StartupWMClass=" + WindowClassOfProgram(id.name) + "\n";
  // install.sh appends its own Exec line to this text, so the entry has to end with a line break
  // and hold no second group.
  if (!exec.empty()) entry += "Exec=" + exec + "\n";
  return entry;
}

// The lines after "License: custom" begin with a blank, which makes them a continuation of that
// field; without it each would be read as a new field. The year is that of the packaging, in UTC.
std::string Copyright(const Identity& id) {
  return "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
         "Upstream-Name: " +
         id.name +
         "\n"
         "Upstream-Contact: " +
         id.maintainer +
         "\n\n"
         "Files: *\n"
         "Copyright: " +
         std::to_string(UtcNow().tm_year + 1900) + " " + id.maintainer +
         "\n"
         "License: custom\n"
         " The game " +
         id.name + " and its client are distributed by " + id.maintainer +
         "\n"
         " under the terms of use of the game.\n";
}

// Debian's tools parse the blanks here: two before the '*', one before the "--", and two between
// the maintainer and the date.
std::string Changelog(const Identity& id) {
  return id.name + " (" + id.version +
         ") unstable; urgency=medium\n\n"
         "  * Release " +
         id.version +
         ".\n\n"
         " -- " +
         id.maintainer + "  " + Rfc2822Now() + "\n";
}

// troff takes a backslash as its escape; a line never begins with the text here.
std::string TroffText(const std::string& text) {
  // A '-' becomes "\-" so that it prints as a plain minus sign and not a hyphen: a-b\c turns into
  // a\-b\ec.
  std::string out;
  for (const char c : text) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  return out;
}

// The version goes between quotes without TroffText, which works because PackageVersion admits no
// quote, backslash or blank. Section 6 must agree with the man6 folder and the .6.gz suffix that
// BuildDeb uses.
std::string ManualPage(const Identity& id) {
  return ".TH " + TroffText(id.name) + " 6 \"\" \"" + id.version +
         "\" \"Games\"\n"
         ".SH NAME\n" +
         TroffText(id.name) +
         " \\- game client\n"
         ".SH SYNOPSIS\n.B " +
         TroffText(id.name) +
         "\n"
         ".SH DESCRIPTION\n"
         ".B " +
         TroffText(id.name) + "\nopens the launcher of the game " + TroffText(id.title) +
         ".\n"
         "It reads no arguments but\n.BR \\-\\-version ,\nwhich prints its name and version.\n";
}

// Each value must be a single line, since a line break would start a new field. The two lines
// after the synopsis begin with a blank, which ties them to Description.
std::string Control(const Identity& id, uint64_t installedKiB, const std::string& depends) {
  return "Package: " + id.name +
         "\n"
         "Version: " +
         id.version +
         "\n"
         "Architecture: " +
         id.architecture +
         "\n"
         "Maintainer: " +
         id.maintainer +
         "\n"
         "Installed-Size: " +
         std::to_string(installedKiB) +
         "\n"
         "Depends: " +
         depends +
         "\n"
         "Section: games\n"
         "Priority: optional\n"
         "Description: " +
         id.title +
         " game client\n"
         " The desktop client of the browser game " +
         id.title +
         ": its launcher,\n"
         " its game window and its updates.\n";
}

// The source folder dpkg-shlibdeps expects: debian/control, and the package's tree in
// debian/NAME/, whose DEBIAN folder marks it as the tree the program is installed in.
std::string SourceFolder(const std::string& work) { return JoinPath(work, "source"); }

// Depends as dpkg-shlibdeps computes it for the program at `program`, relative to the package's
// tree.
std::optional<std::string> SharedLibraryDepends(const std::string& work, const std::string& program,
                                                const std::string& name, std::string* error) {
  // The control file names one package, the same as the folder the program lies in below debian/.
  const std::string folder = SourceFolder(work);
  if (!Tree(folder).File("debian/control", "Source: " + name + "\n\nPackage: " + name + "\nArchitecture: any\n")) {
    *error = "cannot write in " + work;
    return std::nullopt;
  }
  // -O prints the result to standard output, where RunCommand collects it, instead of writing a
  // substvars file; -e names the program to examine. The path is relative to `folder`, the child's
  // working directory.
  const auto out = RunCommand({"dpkg-shlibdeps", "-O", "-edebian/" + name + "/" + program}, folder, error);
  if (!out) return std::nullopt;
  const std::string key = "shlibs:Depends=";
  const size_t at = out->find(key);
  if (at == std::string::npos) {
    *error = "dpkg-shlibdeps named no libraries for " + program;
    return std::nullopt;
  }
  // Takes the rest of the line after the key: "shlibs:Depends=libc6, libgcc-s1" gives "libc6,
  // libgcc-s1". If no line break follows, the count is huge and substr stops at the end of the
  // text.
  return SingleLine(out->substr(at + key.size(), out->find('\n', at) - at - key.size()));
}

// The shared libraries the program names (its NEEDED entries), as objdump reads them.
std::optional<std::vector<std::string>> NeededLibraries(const std::string& program, std::string* error) {
  const auto out = RunCommand({"objdump", "-p", program}, "", error);
  if (!out) return std::nullopt;
  std::vector<std::string> names;
  std::istringstream lines(*out);
  std::string word, library;
  while (lines >> word) {
    // Reading by words skips objdump's padding: in "NEEDED   libc.so.6" the word after the marker
    // is the library.
    if (word != "NEEDED" || !(lines >> library)) continue;
    // A name that is not a plain library file name would be read by install.sh; none is kept.
    if (library.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._+-") ==
        std::string::npos)
      names.push_back(library);
  }
  return names;
}

// dpkg's count: every file in whole KiB, rounded up, and one for each folder and link.
uint64_t InstalledKiB(const std::string& root) {
  uint64_t kib = 0;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // The control files are not installed, so the DEBIAN folder and all below it stay out of the
    // count.
    if (it->path().lexically_relative(root).string().starts_with("DEBIAN")) continue;
    // symlink_status looks at the link itself. Following usr/bin/NAME would count the program a
    // second time.
    const auto status = it->symlink_status(ec);
    if (fs::is_regular_file(status))
      kib += (it->file_size(ec) + 1023) / 1024;
    else
      kib += 1;
  }
  return kib;
}

std::string Md5Sums(const std::string& root) {
  std::vector<std::string> lines;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const std::string relative = it->path().lexically_relative(root).string();
    if (relative.starts_with("DEBIAN") || !fs::is_regular_file(it->symlink_status(ec))) continue;
    // This is the line form md5sum reads: 32 hex digits, two blanks, then the path relative to the
    // package's root, with no leading slash.
    lines.push_back(Md5Hex(ReadWholeFile(it->path().string()).value_or("")) + "  " + relative + "\n");
  }
  // The path begins at offset 34, after the digits and blanks. Sorting by it makes the list
  // independent of the order in which the file system returns entries.
  std::sort(lines.begin(), lines.end(),
            [](const std::string& a, const std::string& b) { return a.substr(34) < b.substr(34); });
  std::string sums;
  for (const auto& line : lines) sums += line;
  return sums;
}

// The program's icon at every size, at `before` SIZExSIZE `after` in `tree`.
bool WriteIcons(Tree& tree, const std::string& before, const std::string& after) {
  // Size 48 gives usr/share/icons/hicolor/48x48/apps/NAME.png in the package and
  // icons/48x48/NAME.png in the archive. install.sh takes the size from that folder name, so the
  // two must agree.
  for (const int size : kIconSizes) {
    if (!tree.Png(before + std::to_string(size) + "x" + std::to_string(size) + after, res::ProgramIcon(size)))
      return false;
  }
  return true;
}

// The program as players get it: the client's image without its symbols and debugging
// sections, which players have no use for and which lintian reports, then the skin package as
// it was appended.
std::optional<std::string> ShippedProgram(const std::string& image, const std::string& work, std::string* error) {
  const auto end = FindImageEnd(reinterpret_cast<const uint8_t*>(image.data()), image.size());
  if (!end) {
    *error = "the branded client's image cannot be read";
    return std::nullopt;
  }
  const std::string client = JoinPath(work, "client");
  const std::string stripped = JoinPath(work, "client.stripped");
  // Only the bytes before the image's end go to objcopy: it rewrites the ELF file from its headers
  // and sections and would drop the skin behind them.
  if (!WriteWholeFile(client, image.substr(0, *end), 0755)) {
    *error = "cannot write in " + work;
    return std::nullopt;
  }
  // --strip-all leaves the .comment section in place, so it is removed by name.
  if (!RunCommand({"objcopy", "--strip-all", "--remove-section=.comment", client, stripped}, "", error))
    return std::nullopt;
  const auto bytes = ReadWholeFile(stripped);
  if (!bytes) {
    *error = "cannot read " + stripped;
    return std::nullopt;
  }
  // The skin's bytes are joined on unchanged and now begin where the shorter, stripped image ends.
  return *bytes + image.substr(*end);
}

// The identity of the package for `branded` and its skin.
bool Identify(const std::string& branded, const std::string& image, const PackageOptions& options, Identity* id,
              std::string* error) {
  const auto skin = OpenAnySkin(branded, error);
  if (!skin) return false;
  // A skin package on its own opens as well, but has no program in front of it to ship.
  if (!skin->appended) {
    *error = branded + " is a skin package, not a branded client: attach it to the client first";
    return false;
  }
  Configuration config;
  // Loading the configuration and the client's acceptance of it are separate outcomes, so both the
  // return value and this flag are tested.
  bool parsed = false;
  if (!LoadConfig(*skin, config, &parsed, error)) return false;
  if (!parsed) {
    *error = branded + ": the client refuses its configuration (see microclient-skin check)";
    return false;
  }
  const auto architecture = ArchitectureOfElf(image);
  if (!architecture) {
    *error = branded + " is not a program for a machine Debian packages are made for";
    return false;
  }
  id->architecture = *architecture;
  // A given name is checked, not folded: "My Game" is refused here, while the same text as the
  // skin's shortcutName becomes "my-game".
  if (!options.name.empty()) {
    if (!IsPackageName(options.name)) {
      *error = "--name " + options.name +
               " is not a package name: use a-z, 0-9, '+', '.' and '-', "
               "beginning and ending with a letter or digit";
      return false;
    }
    id->name = options.name;
  } else {
    id->name = FoldPackageName(GbkToUtf8(config.shortcutName));
    // A shortcutName written wholly in Chinese characters folds to nothing, as bytes from 0x80 up
    // are dropped. The file name is tried next: "Game.bin" gives "game.bin".
    if (id->name.empty()) id->name = FoldPackageName(fs::path(branded).filename().string());
    if (id->name.empty()) {
      *error = "neither the skin's shortcutName nor the file name " + fs::path(branded).filename().string() +
               " gives a package name: name one with --name";
      return false;
    }
  }
  // " 1.2.0 " is accepted as "1.2.0", while "1.2-3" is refused, because a '-' would begin a Debian
  // revision.
  const auto version = PackageVersion(GbkToUtf8(config.version));
  if (!version) {
    *error = "the skin's version \"" + SingleLine(GbkToUtf8(config.version)) +
             "\" is not a package version: it must begin with a digit and hold only letters, digits, '.', '+' "
             "and '~'";
    return false;
  }
  id->version = *version;
  id->title = SingleLine(GbkToUtf8(config.title));
  if (id->title.empty()) id->title = id->name;
  id->maintainer =
      options.maintainer.empty() ? id->name + " operator <" + id->name + "@localhost.invalid>" : options.maintainer;
  // The default goes through the same check as a given maintainer. It passes, since a package name
  // holds no blank, '<' or '@'.
  if (!IsMaintainerField(id->maintainer)) {
    *error = "--maintainer \"" + SingleLine(id->maintainer) + "\" is not of the form \"Name <address>\"";
    // SingleLine keeps line breaks in the refused text from splitting the message.
    return false;
  }
  return true;
}

bool BuildDeb(const Identity& id, const std::string& image, const std::string& work, const std::string& outDir,
              PackageResult* result, std::string* error) {
  // The tree lies at debian/NAME inside the source folder, where SharedLibraryDepends points
  // dpkg-shlibdeps.
  Tree tree(JoinPath(SourceFolder(work), "debian/" + id.name));
  const std::string program = "usr/lib/" + id.name + "/" + id.name;
  const std::string doc = "usr/share/doc/" + id.name + "/";
  const auto changelog = Gzip(Changelog(id));
  const auto manual = Gzip(ManualPage(id));
  // The chain stops at the first step that fails. The link in usr/bin holds ../lib/NAME/NAME,
  // which leads from there to usr/lib/NAME/NAME wherever the tree is unpacked. The DEBIAN folder
  // has to exist before the dependencies are computed below.
  if (!changelog || !manual || !tree.Folder("") || !tree.File(program, image, 0755) ||
      !tree.Link("usr/bin/" + id.name, "../lib/" + id.name + "/" + id.name) ||
      !tree.File("usr/share/applications/" + id.name + ".desktop", MenuEntry(id, "/usr/bin/" + id.name)) ||
      !WriteIcons(tree, "usr/share/icons/hicolor/", "/apps/" + id.name + ".png") ||
      !tree.File(doc + "copyright", Copyright(id)) || !tree.File(doc + "changelog.gz", *changelog) ||
      !tree.File("usr/share/man/man6/" + id.name + ".6.gz", *manual) || !tree.Folder("DEBIAN")) {
    *error = "cannot write the package's files in " + work;
    return false;
  }
  const auto libraries = SharedLibraryDepends(work, program, id.name, error);
  if (!libraries) return false;
  result->depends = *libraries + ", " + kLoadedLater + ", " + kMediaPlugins;
  // Counted once every installed file is in place, because the control file written next carries
  // the number.
  result->installedKiB = InstalledKiB(tree.Root());
  if (!tree.File("DEBIAN/control", Control(id, result->installedKiB, result->depends)) ||
      !tree.File("DEBIAN/md5sums", Md5Sums(tree.Root()))) {
    *error = "cannot write the package's control files in " + work;
    return false;
  }
  // The path is recorded before dpkg-deb runs, so that MakePackages can remove a partly written
  // file if the command fails.
  result->deb = JoinPath(outDir, id.name + "_" + id.version + "_" + id.architecture + ".deb");
  // --root-owner-group records root as the owner of every entry, so the tool need not run as root.
  if (!RunCommand({"dpkg-deb", "--root-owner-group", "-Zxz", "--build", tree.Root(), result->deb}, "", error))
    return false;
  std::error_code ec;
  result->debBytes = fs::file_size(result->deb, ec);
  return true;
}

bool BuildTarball(const Identity& id, const std::string& image, const std::string& work, const std::string& outDir,
                  PackageResult* result, std::string* error) {
  const std::string top = id.name + "-" + id.version;
  // The extra "tar" level lets the archive hold one top folder, NAME-VERSION, without the work
  // folder's path.
  Tree tree(JoinPath(JoinPath(work, "tar"), top));
  if (!tree.Folder("") || !tree.File(id.name, image, 0755)) {
    *error = "cannot write the archive's files in " + work;
    return false;
  }
  // objdump reads the program from the tree, so it has to be written before this call.
  const auto needed = NeededLibraries(JoinPath(tree.Root(), id.name), error);
  if (!needed) return false;
  std::string list;
  for (const auto& library : *needed) list += library + "\n";
  // The list ends up with one requirement a line, such as "libc.so.6", followed by the two libcurl
  // names as alternatives that install.sh splits at the '|'.
  list += std::string(kLoadedLaterLibraries) + "\n";
  if (!tree.File(id.name + ".desktop", MenuEntry(id, "")) || !tree.File("needed-libraries", list) ||
      !tree.File("install.sh", InstallScript(id.name), 0755) || !WriteIcons(tree, "icons/", "/" + id.name + ".png")) {
    *error = "cannot write the archive's files in " + work;
    return false;
  }
  result->tarball = JoinPath(outDir, id.name + "-" + id.version + "-" + id.architecture + ".tar.gz");
  // Owner and group 0 in numeric form keep the building user's identity out of the archive, and
  // --sort=name fixes the order of its entries. -C makes `top` relative to the folder above it.
  return RunCommand({"tar", "--owner=0", "--group=0", "--numeric-owner", "--sort=name", "-czf", result->tarball, "-C",
                     JoinPath(work, "tar"), top},
                    "", error)
      .has_value();
}

}  // namespace

// `result` is filled in step by step, so after a false return it may hold some values. It must
// come in with empty `deb` and `tarball` paths: a path already there would be taken for this run's
// output and removed on failure.
bool MakePackages(const std::string& branded, const std::string& outDir, const PackageOptions& options,
                  PackageResult* result, std::string* error) {
  const auto image = ReadWholeFile(branded);
  if (!image) {
    *error = "cannot read " + branded;
    return false;
  }
  Identity id;
  if (!Identify(branded, *image, options, &id, error)) return false;
  std::error_code ec;
  // An error here is not tested by itself: without the folder mkdtemp fails, and the empty work
  // path below reports it.
  fs::create_directories(outDir, ec);
  // An absolute path also keeps a folder named like "-out" from being read as an option by the
  // commands that receive it.
  const std::string out = fs::absolute(outDir, ec).lexically_normal().string();
  // Made after Identify, which supplies the name in the folder's pattern. Each return below
  // removes it with everything in it.
  WorkFolder work(out, id.name);
  if (work.Path().empty()) {
    *error = "cannot make a folder in " + outDir;
    return false;
  }
  result->name = id.name;
  result->version = id.version;
  const auto program = ShippedProgram(*image, work.Path(), error);
  if (!program) return false;
  // The archive is built only after the .deb succeeds, and both carry the same stripped program.
  if (!BuildDeb(id, *program, work.Path(), out, result, error) ||
      !BuildTarball(id, *program, work.Path(), out, result, error)) {
    // The caller gets both files or neither: when the archive fails, the finished .deb is removed
    // too. A path still empty means that step was not reached.
    if (!result->deb.empty()) RemoveFile(result->deb);
    if (!result->tarball.empty()) RemoveFile(result->tarball);
    return false;
  }
  return true;
}

}  // namespace mc::tool
