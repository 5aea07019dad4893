#!/usr/bin/env bash
# Every test: unit, sim and end-to-end tests on a normal build; unit and sim tests again under
# AddressSanitizer + UndefinedBehaviorSanitizer; the JSON reader's fuzzer for 60 seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

scripts/build.sh build
(cd build && ctest --output-on-failure -j2)

scripts/build.sh build-asan -DMC_SANITIZE=ON -DMC_GTK=OFF -DMC_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j2)

if [ -x scripts/fuzz-json.sh ]; then scripts/fuzz-json.sh; fi
echo "all tests passed"
