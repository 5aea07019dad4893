/*
 * Holds an installer as shell text and puts the program's name into it. The script settles its
 * folders, refuses paths that a quoted Exec value could not hold, and then either uninstalls and
 * leaves or goes on to install. Installing first checks needed-libraries and then what ldd cannot
 * find, and starts copying only when nothing is missing. The program and the menu entry are
 * written under a .new name and moved into place, so under `set -e` a failed write stops the
 * script with the earlier copy still whole.
 */
#include "tools/skin/InstallScript.h"

namespace mc::tool {
namespace {

// @NAME@ stands for the program's name. The archive holds the program, NAME.desktop (the menu
// entry without its Exec line), icons/SIZE/NAME.png and needed-libraries: one requirement per
// line, alternatives separated by " | ".
constexpr const char* kScript = R"SH(#!/bin/sh
# Installs @NAME@ for the current user. Usage: sh install.sh [--uninstall]
set -eu

name='@NAME@'
here=$(cd "$(dirname "$0")" && pwd)
data=${XDG_DATA_HOME:-$HOME/.local/share}
libdir=$HOME/.local/lib/$name
bindir=$HOME/.local/bin
appdir=$data/applications
icondir=$data/icons/hicolor

fail() {
  printf '%s\n' "install.sh: $*" >&2
  exit 1
}

[ -n "${HOME:-}" ] || fail "HOME is not set"
case "$HOME$data" in
  *'"'* | *'`'* | *'$'* | *'\'* | *'%'*) fail "the folder $HOME cannot be named in a menu entry" ;;
esac

if [ "${1:-}" = "--uninstall" ]; then
  rm -f "$bindir/$name" "$appdir/$name.desktop"
  for icon in "$icondir"/*/apps/"$name.png"; do
    if [ -e "$icon" ]; then rm -f "$icon"; fi
  done
  rm -rf "$libdir"
  printf '%s\n' "$name is removed; the game's own data in $data/$name and ~/.cache/$name stay."
  exit 0
fi

# Every library the program needs, found before anything is copied.
libraries=$( (ldconfig -p || /sbin/ldconfig -p) 2>/dev/null || true)
has_library() {
  printf '%s\n' "$libraries" | grep -q -F "	$1 " && return 0
  for dir in /lib /usr/lib /lib64 /usr/lib64 /usr/local/lib /lib/*-linux-gnu* /usr/lib/*-linux-gnu*; do
    [ -e "$dir/$1" ] && return 0
  done
  return 1
}
missing=''
while IFS= read -r requirement; do
  [ -n "$requirement" ] || continue
  found=''
  for library in $(printf '%s' "$requirement" | tr '|' ' '); do
    if has_library "$library"; then
      found=yes
      break
    fi
  done
  [ -n "$found" ] || missing="$missing
  $requirement"
done < "$here/needed-libraries"
if command -v ldd >/dev/null 2>&1; then
  for library in $(ldd "$here/$name" 2>/dev/null | awk '/not found/ { print $1 }'); do
    case "$missing" in
      *"  $library"*) ;;
      *) missing="$missing
  $library" ;;
    esac
  done
fi
if [ -n "$missing" ]; then
  printf '%s\n' "install.sh: $name needs these libraries, which this system does not have:$missing" >&2
  printf '%s\n' "Install them with your distribution's package manager, then run install.sh again. Nothing was installed." >&2
  exit 1
fi

# Game sound and video in AAC and H.264 play through GStreamer's libav plugin, which not every
# system has; the game runs without it, silent where it would need it.
plugin=''
for dir in /usr/lib/*/gstreamer-1.0 /usr/lib64/gstreamer-1.0 /usr/lib/gstreamer-1.0; do
  [ -e "$dir/libgstlibav.so" ] && plugin=yes
done
if [ -z "$plugin" ]; then
  printf '%s\n' "install.sh: GStreamer's libav plugin (gstreamer1.0-libav, gst-libav) is not installed: install it for the game's sound and video in AAC and H.264." >&2
fi

mkdir -p "$libdir" "$bindir" "$appdir"
cp "$here/$name" "$libdir/$name.new"
chmod 755 "$libdir/$name.new"
mv -f "$libdir/$name.new" "$libdir/$name"
ln -sfn "$libdir/$name" "$bindir/$name"
for icon in "$here"/icons/*/"$name.png"; do
  size=$(basename "$(dirname "$icon")")
  mkdir -p "$icondir/$size/apps"
  cp "$icon" "$icondir/$size/apps/$name.png"
done
{
  cat "$here/$name.desktop"
  printf 'Exec="%s"\n' "$libdir/$name"
} > "$appdir/$name.desktop.new"
mv -f "$appdir/$name.desktop.new" "$appdir/$name.desktop"
printf '%s\n' "$name is installed: start it from the menu or with $bindir/$name."
)SH";

}  // namespace

// `name` lands inside single quotes in the script and becomes part of the paths it removes and
// creates, so it must be a name that IsPackageName accepts. The marker stands in two places, the
// heading comment and the assignment to the shell variable `name`; the rest of the script reads
// that variable.
std::string InstallScript(const std::string& name) {
  std::string script = kScript;
  // The 6 in the replacement is the length of "@NAME@" and must change with the marker. The search
  // goes on after the inserted text: with the name "chess" put in at offset 100, it resumes at
  // 105, so inserted text is never searched again.
  for (size_t at = script.find("@NAME@"); at != std::string::npos; at = script.find("@NAME@", at + name.size()))
    script.replace(at, 6, name);
  return script;
}

}  // namespace mc::tool
