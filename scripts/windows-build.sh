#!/usr/bin/env bash
# Cross-builds the Windows program (microclient.exe, microclient-skin.exe) and its tests with
# Debian's mingw-w64 into build-win/ (or the folder given as $1, with extra CMake options after
# it). Installs what it needs first. Run the tests under Wine with `ctest --test-dir build-win`.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build-win}"
shift || true
scripts/install-deps.sh
scripts/windows-sources.sh "$dir/debian-src"
scripts/build.sh "$dir" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release "$@"
