# Sourced by scripts/fuzz-*.sh: sets root, build (BUILD_DIR or build-fuzz/) and seconds
# (FUZZ_SECONDS, default 60), builds the named libFuzzer targets there with clang, and sets the
# sanitizers to stop at the first report.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${BUILD_DIR:-$root/build-fuzz}"
seconds="${FUZZ_SECONDS:-60}"

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMC_FUZZ=ON -DMC_GTK=OFF -DMC_BENCH=OFF
cmake --build "$build" --target "$@"

export ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}"
