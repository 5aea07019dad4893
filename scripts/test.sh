#!/usr/bin/env bash
# Every test: the structure check; unit, sim and end-to-end tests on a normal build; unit and sim
# tests again under AddressSanitizer + UndefinedBehaviorSanitizer; a Release build of everything
# (the build type users pick most); the fuzzers of the JSON reader, the skin package reader and
# the configuration reader for 60 seconds each. The project's own builds treat warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

scripts/build.sh build -DMC_WERROR=ON
python3 scripts/check-structure.py build
(cd build && ctest --output-on-failure -j2)

scripts/build.sh build-asan -DMC_WERROR=ON -DMC_SANITIZE=ON -DMC_GTK=OFF -DMC_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j2)

scripts/build.sh build-release -DMC_WERROR=ON -DCMAKE_BUILD_TYPE=Release

for fuzz in scripts/fuzz-*.sh; do "$fuzz"; done
echo "all tests passed"
