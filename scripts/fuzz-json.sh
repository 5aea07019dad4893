#!/usr/bin/env bash
# Fuzzes the JSON reader: builds the libFuzzer target json_fuzz with clang in
# build-fuzz/, runs it on inputs nested a million levels deep, then fuzzes for
# FUZZ_SECONDS (default 60) seconds starting from a copy of the seed corpus
# fuzz/corpus/json/. Exits non-zero on any crash, leak, timeout or sanitizer
# report; the input that caused it is left in build-fuzz/json-fuzz-run/artifacts/.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/fuzz-build.sh" json_fuzz

fuzzer="$build/fuzz/json_fuzz"
run="$build/json-fuzz-run"
rm -rf "$run"
mkdir -p "$run/corpus" "$run/deep" "$run/artifacts"
cp "$root"/fuzz/corpus/json/* "$run/corpus/"

# Hostile nesting, a million levels of each shape. These are too large to
# keep in the corpus, whose biggest file sets the fuzzer's input size.
awk 'BEGIN { for (i = 0; i < 1000000; i++) printf "[" }' >"$run/deep/arrays"
awk 'BEGIN { for (i = 0; i < 1000000; i++) printf "{\"a\":" }' >"$run/deep/objects"
awk 'BEGIN { for (i = 0; i < 1000000; i++) printf "[{\"k\":" }' >"$run/deep/mixed"

options=(-rss_limit_mb=2048 -timeout=10 -artifact_prefix="$run/artifacts/")

# Without -runs, libFuzzer runs files named on its command line once each.
"$fuzzer" "${options[@]}" "$run"/deep/*
"$fuzzer" "${options[@]}" -max_total_time="$seconds" -print_final_stats=1 "$run/corpus"
echo "fuzz-json: no crash, leak or sanitizer report in ${seconds} s"
