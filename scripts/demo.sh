#!/usr/bin/env bash
# The demo: installs what is needed, builds the client, the skin tool and the demo skin, brands
# the client with the demo skin and starts it. Without a display it runs on a private Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build

client="$PWD/build/microclient-demo"
echo "demo skin:      $PWD/build/demo-skin.zip"
build/tools/skin/microclient-skin check build/demo-skin.zip
echo "branded client: $client"

run_dir="$PWD/build/demo-run"
mkdir -p "$run_dir"
cd "$run_dir"
status=0
if [ -n "${DISPLAY:-}" ]; then
  "$client" || status=$?
else
  echo "no display: running on a private Xvfb"
  xvfb-run -a -s "-screen 0 1366x768x24" "$client" || status=$?
fi
echo "client exited with code $status"
exit "$status"
