#!/usr/bin/env bash
# Lint: the formatting of every C++ file of the project against .clang-format, and clang-tidy
# (.clang-tidy) on the project's sources, through the compile commands of BUILD_DIR (default
# build/). clang-tidy takes about 20 minutes for the whole tree on two cores, so by default it
# reads the sources this branch changes against its upstream, or the last commit's when there is
# nothing ahead of it (as on a fresh clone); --all reads every source. Exits non-zero on any
# finding.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build}"

mapfile -t formatted < <(git ls-files '*.cpp' '*.h' | grep -v '^fuzz/corpus/')
clang-format --dry-run --Werror "${formatted[@]}"
echo "lint: ${#formatted[@]} files formatted as .clang-format says"

sources_of() { grep -E '^(src|tools|demo)/.*\.cpp$' || true; }
if [ "${1:-}" = "--all" ]; then
  mapfile -t sources < <(git ls-files | sources_of)
else
  base="$(git rev-parse -q --verify '@{upstream}' 2>/dev/null || true)"
  if [ -z "$base" ] || [ -z "$(git rev-list "$base..HEAD")" ]; then base="HEAD~1"; fi
  mapfile -t sources < <(git diff --name-only --diff-filter=d "$base" HEAD | sources_of)
fi
# Only sources this build compiles (the GTK backend is absent from a build without it).
mapfile -t sources < <(for s in "${sources[@]}"; do grep -q "\"file\": \"$PWD/$s\"" "$build/compile_commands.json" && echo "$s"; done)
if ((${#sources[@]} == 0)); then
  echo "lint: no source of this build to read with clang-tidy"
  exit 0
fi
run-clang-tidy -p "$build" -j 2 -quiet -extra-arg=-Wno-unknown-warning-option "${sources[@]/#/$PWD/}" \
  > "$build/clang-tidy.log" 2>&1 || { sed 's/\x1b\[[0-9;]*m//g' "$build/clang-tidy.log" | grep -A3 -E "(warning|error):"; exit 1; }
echo "lint: clang-tidy found nothing in ${#sources[@]} sources"
