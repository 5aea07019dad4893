#!/usr/bin/env bash
# Fuzzes the skin readers: builds the libFuzzer targets skin_package_fuzz (an executable with
# an appended package: image end, archive, every entry, pictures, the skin tool's check) and
# skin_config_fuzz (config/cg.txt bytes into the configuration record) with clang in
# build-fuzz/ (or BUILD_DIR), then fuzzes each for FUZZ_SECONDS (default 60) seconds starting
# from a copy of its seed corpus in fuzz/corpus/. Exits non-zero on any crash, leak, timeout
# or sanitizer report; the input that caused it is left in BUILD_DIR/skin-fuzz-run/NAME/artifacts/.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/fuzz-build.sh" skin_package_fuzz skin_config_fuzz

# Packages are small, but a member may inflate to 64 MiB: allow some room above that.
options=(-rss_limit_mb=2048 -timeout=20 -max_len=16384)

for pair in skin_package_fuzz:skin-package skin_config_fuzz:skin-config; do
  name="${pair%%:*}"
  corpus="${pair##*:}"
  run="$build/skin-fuzz-run/$name"
  rm -rf "$run"
  mkdir -p "$run/corpus" "$run/artifacts"
  cp "$root/fuzz/corpus/$corpus"/* "$run/corpus/"
  "$build/fuzz/$name" "${options[@]}" -artifact_prefix="$run/artifacts/" \
    -max_total_time="$seconds" -print_final_stats=1 "$run/corpus"
done
echo "fuzz-skin: no crash, leak or sanitizer report in ${seconds} s for each target"
