#!/usr/bin/env bash
# Checks that a Windows program imports only DLLs that Windows itself ships, so that it runs
# from its own file alone: `check-imports.sh FILE.exe`. Fails, naming them, on any other.
set -euo pipefail

if [ $# -ne 1 ] || [ ! -f "$1" ]; then
  echo "usage: check-imports.sh FILE.exe" >&2
  exit 2
fi
objdump=${MC_OBJDUMP:-x86_64-w64-mingw32-objdump}

# The system's own DLLs, in lower case.
allowed="kernel32.dll user32.dll gdi32.dll shell32.dll ole32.dll oleaut32.dll comctl32.dll advapi32.dll
winhttp.dll bcrypt.dll msvcrt.dll uxtheme.dll shlwapi.dll ws2_32.dll wininet.dll urlmon.dll msimg32.dll
comdlg32.dll version.dll crypt32.dll winmm.dll imm32.dll"

imports=$("$objdump" -p "$1" | sed -n 's/^[[:space:]]*DLL Name:[[:space:]]*//p' | tr 'A-Z' 'a-z' | tr -d '\r')
if [ -z "$imports" ]; then
  echo "check-imports: $1: no import table found" >&2
  exit 1
fi
bad=()
while read -r dll; do
  # The C runtime's API sets are forwarders of the system's own runtime.
  case "$dll" in api-ms-win-*) continue ;; esac
  if ! grep -qxF "$dll" <<<"$(tr ' ' '\n' <<<"$allowed")"; then bad+=("$dll"); fi
done <<<"$imports"
if [ ${#bad[@]} -ne 0 ]; then
  echo "check-imports: $1 imports DLLs that Windows does not ship: ${bad[*]}" >&2
  exit 1
fi
echo "check-imports: $(basename "$1") imports only system DLLs"
