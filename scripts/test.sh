#!/usr/bin/env bash
# Every test: the lint (the formatting of every file, clang-tidy on the sources the last commits
# change); the structure check; unit, sim and end-to-end tests on a normal build; unit and sim
# tests again under AddressSanitizer + UndefinedBehaviorSanitizer, and under ThreadSanitizer (the
# login, logout and update workers and the network start run threads); a Release build of
# everything (the build type users pick most); the fuzzers of the JSON reader, the skin package
# reader, the configuration reader and the script channel for 30 seconds each (FUZZ_SECONDS;
# the whole run stays well inside CI's hour); the Windows program
# cross-built with mingw-w64, its unit, sim and backend tests run under Wine. The project's own
# builds treat warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

scripts/build.sh build -DMC_WERROR=ON
scripts/lint.sh
python3 scripts/check-structure.py build
(cd build && ctest --output-on-failure -j2)

scripts/build.sh build-asan -DMC_WERROR=ON -DMC_SANITIZE=ON -DMC_GTK=OFF -DMC_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j2)

scripts/build.sh build-tsan -DMC_WERROR=ON -DMC_TSAN=ON -DMC_GTK=OFF -DMC_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
(cd build-tsan && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/../tests/tsan.supp" \
  ctest --output-on-failure -j2 -E '^structure')

scripts/build.sh build-release -DMC_WERROR=ON -DCMAKE_BUILD_TYPE=Release

# The Windows program from the same source, its tests under Wine (one wineserver for the run).
# The branded program's test brands it with the demo skin the Linux build drew.
scripts/windows-build.sh build-win -DMC_WERROR=ON -DMC_DEMO_SKIN_ZIP="$PWD/build/demo-skin.zip"
(cd build-win && xvfb-run -a -s "-screen 0 1280x800x24" ctest --output-on-failure -j2) ||
  { WINEPREFIX=$PWD/build-win/wine/prefix wineserver -k; exit 1; }
WINEPREFIX=$PWD/build-win/wine/prefix wineserver -k || true
WINEPREFIX=$PWD/build-win/wine-desktop/prefix wineserver -k 2>/dev/null || true

for fuzz in scripts/fuzz-*.sh; do FUZZ_SECONDS="${FUZZ_SECONDS:-30}" "$fuzz"; done
echo "all tests passed"
