#!/usr/bin/env bash
# The end-to-end suite under load: runs it RUNS times (default 3) in a row on the build in
# BUILD_DIR (default build/) while stress-ng keeps both cores busy beside it, as a contributor's
# laptop is while it builds. Prints each pass's result and time; exits non-zero if any pass
# failed. Extra arguments go to ctest (e.g. -R e2e.game_play).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build}"
runs="${RUNS:-3}"
command -v stress-ng >/dev/null || { echo "stress-ng is missing: run scripts/install-deps.sh" >&2; exit 2; }
[ -d "$build" ] || { echo "no build in $build: run scripts/build.sh $build first" >&2; exit 2; }

stress-ng --cpu 2 --timeout 0 --quiet &
stress=$!
trap 'kill "$stress" 2>/dev/null; wait "$stress" 2>/dev/null || true' EXIT

failed=0
for pass in $(seq 1 "$runs"); do
  start=$(date +%s)
  if (cd "$build" && ctest -L e2e -j2 --output-on-failure "$@") >"$build/stress-e2e-$pass.log" 2>&1; then
    result=passed
  else
    result=FAILED
    failed=1
  fi
  echo "pass $pass: $result in $(( $(date +%s) - start )) s, load $(cut -d' ' -f1-3 /proc/loadavg) (log: $build/stress-e2e-$pass.log)"
  grep -E "tests passed|\\*\\*\\*Failed|Timeout" "$build/stress-e2e-$pass.log" || true
done
exit "$failed"
