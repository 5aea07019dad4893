#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mc::tool {

// Names and fields of a Debian package made from a skin's texts. The texts come from the
// skin's author; what they become here names files in the package's staging folder and lines
// of its control file, so each is folded or checked to a form that can be nothing else.

// A package name from `text` (UTF-8): ASCII letters in lower case, digits, '+' and '.' kept;
// every other run of ASCII bytes becomes one '-'; other characters are dropped; it begins with a
// letter or digit, ends with one, and has at most 64 bytes. Empty when fewer than two remain.
std::string FoldPackageName(std::string_view text);

// Whether `name` is already a name FoldPackageName gives back unchanged.
bool IsPackageName(std::string_view name);

// The package version for a skin's `version`, blanks around it dropped: letters, digits and
// ". + ~", beginning with a digit (no epoch, no revision: the package is the operator's own).
// Nothing when the text is no such version.
std::optional<std::string> PackageVersion(std::string_view text);

// One line of text for a control or desktop-entry field: control bytes become blanks, runs of
// blanks become one, and blanks at either end go.
std::string SingleLine(std::string_view text);

// Whether `maintainer` reads "Name <address>" with an address of the form a@b.
bool IsMaintainerField(std::string_view maintainer);

// The Debian architecture of an ELF image's machine (amd64, arm64, i386, armhf, riscv64,
// ppc64el, s390x); nothing for another machine or bytes that are no ELF image.
std::optional<std::string> ArchitectureOfElf(std::string_view image);

// The window class GTK gives the windows of a program started as `programName`: the name with
// its first letter in upper case. A desktop entry names it so that panels group the windows
// under the entry.
std::string WindowClassOfProgram(std::string_view programName);

}  // namespace mc::tool
