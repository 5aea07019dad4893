#!/usr/bin/env bash
# Fetches Debian's sources of the libraries the Windows build needs that Debian ships no mingw-w64
# build of: minizip and libpng (the versions the Linux build links), and cpp-httplib for the
# tests' local servers (Debian's package holds only the declarations of its split form).
# Debian's own patches are applied (apt-get source unpacks with dpkg-source). Idempotent: a
# folder already unpacked is kept. Usage: scripts/windows-sources.sh DEST_DIR
set -euo pipefail

dest=${1:?usage: windows-sources.sh DEST_DIR}
mkdir -p "$dest"
dest=$(cd "$dest" && pwd)
have() { compgen -G "$dest/$1" >/dev/null; }
if have "minizip-*/unzip.c" && have "libpng1.6-*/png.c" && have "cpp-httplib-*/httplib.h"; then
  exit 0
fi

# A source list of its own, so the machine's apt configuration stays as it is.
apt_dir="$dest/apt"
mkdir -p "$apt_dir/lists/partial"
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
echo "deb-src http://deb.debian.org/debian $codename main" > "$apt_dir/sources.list"
apt_options=(-o "Dir::Etc::sourcelist=$apt_dir/sources.list" -o "Dir::Etc::sourceparts=-"
             -o "Dir::State::Lists=$apt_dir/lists" -o "APT::Sandbox::User=root" -qq)
apt-get "${apt_options[@]}" update
cd "$dest"
for package in minizip libpng1.6 cpp-httplib; do
  have "$package-*/" || apt-get "${apt_options[@]}" source "$package"
done
rm -f ./*.dsc ./*.tar.* ./*.diff.gz
