#pragma once

#include <cstdint>
#include <string>

namespace mc::tool {

struct PackageOptions {
  // The package's (and the installed command's) name; empty: folded from the skin's
  // shortcutName, else from the branded program's file name.
  std::string name;
  // "Name <address>" for the package's Maintainer field; empty: a placeholder named after the
  // package.
  std::string maintainer;
};

struct PackageResult {
  std::string name;
  std::string version;
  std::string deb;      // path of the Debian package
  std::string tarball;  // path of the archive for other distributions
  uint64_t debBytes = 0;
  uint64_t installedKiB = 0;  // the Debian package's Installed-Size
  std::string depends;        // its Depends field
};

// Makes, in `outDir`, the player's two downloads of the branded client `branded`:
//   NAME_VERSION_ARCH.deb     the program in /usr/lib/NAME/, the command /usr/bin/NAME, a menu
//                             entry, icons, copyright, changelog and manual page; Depends from
//                             dpkg-shlibdeps plus what the program loads on first use
//   NAME-VERSION-ARCH.tar.gz  the program, its menu entry and icons, and install.sh, which
//                             installs per user once every library it needs is found
// The program in both is the client without its symbols and debugging sections, the skin
// appended as it was. NAME comes from the skin's shortcutName, VERSION is its version and the
// description its title.
// Runs dpkg-shlibdeps, dpkg-deb and tar; nothing of the work is left in `outDir` on failure.
bool MakePackages(const std::string& branded, const std::string& outDir, const PackageOptions& options,
                  PackageResult* result, std::string* error);

}  // namespace mc::tool
