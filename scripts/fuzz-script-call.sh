#!/usr/bin/env bash
# Fuzzes the decoding of what pages post to the script channel: builds the libFuzzer target
# script_call_fuzz with clang in build-fuzz/ (or BUILD_DIR) and fuzzes it for FUZZ_SECONDS
# (default 60) seconds from a copy of fuzz/corpus/script-call/. Exits non-zero on any crash,
# leak, timeout or sanitizer report; the input that caused it is left in
# BUILD_DIR/script-call-fuzz-run/artifacts/.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/fuzz-build.sh" script_call_fuzz

run="$build/script-call-fuzz-run"
rm -rf "$run"
mkdir -p "$run/corpus" "$run/artifacts"
cp "$root"/fuzz/corpus/script-call/* "$run/corpus/"

export LSAN_OPTIONS="suppressions=$root/fuzz/script-engine.supp:${LSAN_OPTIONS:-}"
# The script engine suspends its own threads with signals: libFuzzer must leave them alone.
"$build/fuzz/script_call_fuzz" -handle_usr1=0 -handle_usr2=0 -rss_limit_mb=2048 -timeout=10 \
  -artifact_prefix="$run/artifacts/" -max_total_time="$seconds" -print_final_stats=1 "$run/corpus"
echo "fuzz-script-call: no crash, leak or sanitizer report in ${seconds} s"
