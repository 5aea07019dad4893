#!/usr/bin/env bash
# Installs every Debian 12 package the project needs to build, test, benchmark and run the demo.
# Idempotent: packages already present are left alone.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  zlib1g-dev libminizip-dev libsimpleini-dev libpng-dev libcairo2-dev libpango1.0-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev libcurl4-openssl-dev libcurl3-gnutls libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libcpp-httplib-dev
  xvfb xdotool x11-apps x11-utils imagemagick python3 fonts-noto-cjk
  openbox trayer libx11-dev libegl-dev libsqlite3-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-libav
  pulseaudio pulseaudio-utils
  dpkg-dev lintian stress-ng clang-tidy clang-format
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 xcompmgr
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]} == 0)); then
  exit 0
fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
