#!/usr/bin/env bash
# Runs a Windows program of the build under Wine, in a Wine prefix and a home folder of the
# build's own, so that nothing is written outside it: `wine-run.sh PROGRAM.exe ARGS...`. They
# lie in MC_WINE_ROOT (the Windows build sets it to its folder's wine/), else ./wine.
#
# The first run makes the prefix (10-15 s); a wineserver kept running (`-p`) makes each later
# program start in about half a second.
set -euo pipefail

root=${MC_WINE_ROOT:-$PWD/wine}
mkdir -p "$root/home"
export WINEPREFIX="$root/prefix"
export HOME="$root/home"
export XDG_CONFIG_HOME="$root/home/.config" XDG_DATA_HOME="$root/home/.local/share" XDG_CACHE_HOME="$root/home/.cache"
export WINEARCH=win64
# No menu entries or file associations in the user's desktop, no .NET or HTML engine installers.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d${MC_WINEDLLOVERRIDES:+;$MC_WINEDLLOVERRIDES}"
export WINEDEBUG=${WINEDEBUG:--all}

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      wineboot -i </dev/null >/dev/null 2>&1 9>&-
      # Chinese text in message boxes and controls: the system font falls back to Noto CJK.
      wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v Tahoma /t REG_MULTI_SZ \
        /d 'NotoSansCJK-Regular.ttc,Noto Sans CJK SC' /f </dev/null >/dev/null 2>&1 9>&- || true
      wineserver -w
    fi
  ) 9>"$root/.prefix.lock"
fi
# One wineserver for the whole run, ended by `wineserver -k` (scripts/test.sh does so). The call
# that starts it also starts the prefix's services (they outlive every program), with no output
# of the caller's: a test runner waits for its pipes to close, and would wait for the services.
(
  flock 9
  if wineserver -p </dev/null >/dev/null 2>&1 9>&-; then
    wine wineboot </dev/null >/dev/null 2>&1 9>&- || true
  fi
) 9>"$root/.server.lock"
exec wine "$@" </dev/null
