#!/usr/bin/env bash
# The demo, from a fresh Debian 12 machine: installs what is needed, builds, starts demo-operator
# on a free port, brands the client with a demo skin made for that port and starts it.
#   With a display: the launcher opens there; log in on its page and the game window opens on the
#   game page; its close button (or the desktop's close) asks before the client ends.
#   Without one: a private Xvfb; the script logs in with xdotool, goes on into the game window,
#   opens the account bar's server list, opens and hides the chat window, switches full screen on
#   and off with F11, restores the window, opens its settings menu and closes it, saves a
#   screenshot of each stage and prints their paths.
# Everything the script starts is stopped when it ends, also on Ctrl-C.
# MC_BUILD_DIR picks another build folder (default build/).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build="${MC_BUILD_DIR:-build}"
[[ "$build" == /* ]] || build="$root/$build"

scripts/install-deps.sh
scripts/build.sh "$build"

run="$build/demo-run"
rm -rf "$run"
mkdir -p "$run/skin" "$run/shots"

operator_pid="" client_pid="" xvfb_pid=""
stop() {
  # Each program leads a process group of its own (setsid below), which also holds what it started
  # (the client's web processes). The client goes first, so its page asks nothing of a stopped
  # operator.
  local pid tries
  for pid in "$client_pid" "$operator_pid" "$xvfb_pid"; do
    [ -n "$pid" ] || continue
    kill -TERM -- "-$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    tries=50
    while kill -0 -- "-$pid" 2>/dev/null && ((tries-- > 0)); do sleep 0.1; done
    kill -KILL -- "-$pid" 2>/dev/null || true
  done
}
trap stop EXIT
trap 'echo "interrupted"; exit 130' INT TERM

fail() {
  echo "demo: $*" >&2
  exit 1
}

# Polls `condition` (a command) every 0.1 s for at most `seconds`.
wait_for() {
  local seconds=$1
  shift
  local tries=$((seconds * 10))
  while ((tries-- > 0)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# --- the operator and the branded client ---------------------------------------------------------

# Each program runs in a session of its own, so that Ctrl-C reaches this script only, which then
# stops them in order. (setsid does not fork here: a background child leads no process group.)
setsid "$build/demo/operator/demo-operator" --port 0 >"$run/operator.log" 2>&1 &
operator_pid=$!
operator_listening() { grep -q '^listening on ' "$run/operator.log"; }
wait_for 10 operator_listening || fail "demo-operator did not start: $(cat "$run/operator.log")"
base=$(sed -n '1s/^listening on //p' "$run/operator.log")
echo "demo-operator:  $base (request log $run/operator.log)"

"$build/demo/skingen/demo-skingen" "$run/skin" --base-url "$base"
skin_tool="$build/tools/skin/microclient-skin"
"$skin_tool" pack "$run/skin" "$run/demo-skin.zip"
"$skin_tool" check "$run/demo-skin.zip"
client="$run/microclient-demo"
"$skin_tool" attach "$build/src/app/microclient" "$run/demo-skin.zip" "$client"
echo "branded client: $client"

# --- with a display: the user drives ----------------------------------------------------------

if [ -n "${DISPLAY:-}" ]; then
  echo "starting the client on $DISPLAY: log in on the launcher's page; the game window follows"
  (cd "$run" && exec setsid "$client") &
  client_pid=$!
  status=0
  wait "$client_pid" || status=$?
  echo "client exited with code $status"
  exit "$status"
fi

# --- without one: a private X server, driven with xdotool ---------------------------------------

echo "no display: running on a private Xvfb and logging in with xdotool"
setsid Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp -noreset 3>"$run/display" >/dev/null 2>&1 &
xvfb_pid=$!
display_known() { [ -s "$run/display" ]; }
wait_for 10 display_known || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$run/display")" GDK_BACKEND=x11 NO_AT_BRIDGE=1
unset WAYLAND_DISPLAY

shot_number=0
screenshot() {
  shot_number=$((shot_number + 1))
  local path="$run/shots/$shot_number-$1.png"
  xwd -root -silent | convert xwd:- "$path"
  shots+=("$path")
}
shots=()

# A home of the run's own: the desktop shortcut and the web view's data stay in the run folder.
home="$run/home"
mkdir -p "$home"
(cd "$run" && exec setsid env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
  XDG_CACHE_HOME="$home/.cache" XDG_STATE_HOME="$home/.local/state" "$client") >"$run/client.log" 2>&1 &
client_pid=$!
echo "client log:     $run/client.log"

client_running() { kill -0 "$client_pid" 2>/dev/null; }
launcher_window() {
  client_running || fail "the client ended before its launcher showed: $(cat "$run/client.log")"
  window=$(xdotool search --onlyvisible --pid "$client_pid" 2>/dev/null | head -n1) && [ -n "$window" ]
}
wait_for 60 launcher_window || fail "no launcher window within 60 s"
page_loaded() {
  client_running || fail "the client ended before the login page loaded: $(cat "$run/client.log")"
  grep -q '^GET /marker/login-loaded' "$run/operator.log"
}
wait_for 60 page_loaded || fail "the login page did not load within 60 s"
sleep 0.5 # the load event comes just before the page's first paint
screenshot launcher

# The login page's rectangle in the launcher: the skin's page link (type 4).
read -r page_x page_y < <(tr -d '\r' <"$run/skin/config/cg.txt" | awk -F= '
  /^\[/ { if (type == 4) exit; type = x = y = ""; next }
  $1 == "x" { x = $2 } $1 == "y" { y = $2 } $1 == "type" { type = $2 }
  END { if (type == 4) print x, y }') || true
[ -n "${page_x:-}" ] || fail "the skin has no login page link"
eval "$(xdotool getwindowgeometry --shell "$window")"
# A click on the page's blank top-left corner gives it the keyboard (the pointer stays there: with
# no window manager, keys go to the window under the pointer); Tab then reaches the account field.
xdotool mousemove --sync $((X + page_x + 12)) $((Y + page_y + 12)) click 1
sleep 0.2
# Lower-case letters and digits only: the launcher drops keys pressed with Shift held.
xdotool key Tab
xdotool type --delay 30 demo2024
xdotool key Tab
xdotool type --delay 30 secret42
sleep 0.3
screenshot login-filled
xdotool key Return

# --- the game window --------------------------------------------------------------------------

# The value of `key` in section `section` of the skin's cg.txt.
cg_value() {
  tr -d '\r' <"$run/skin/config/cg.txt" | awk -F= -v section="[$1]" -v key="$2" '
    /^\[/ { inside = ($0 == section); next }
    inside && $1 == key { print substr($0, length(key) + 2); exit }'
}
# The section of the first title-bar button of kind $1.
button_section() {
  tr -d '\r' <"$run/skin/config/cg.txt" | awk -F= -v kind="$1" '
    /^\[gamebutton/ { section = substr($0, 2, length($0) - 2); next }
    /^\[/ { section = ""; next }
    section != "" && $1 == "type" && $2 == kind { print section; exit }'
}
# Clicks the middle of the title-bar button of kind $1 in the game window ($X $Y $WIDTH); the
# row counts from the inner edge of the right frame side unless the window is maximised ($2).
click_button() {
  local section picture right_side=0
  section=$(button_section "$1")
  [ -n "$section" ] || fail "the skin has no title-bar button of kind $1"
  picture="gamePic$(cg_value "$section" image)"
  [ "$2" = maximised ] || right_side=$(cg_value "gamePic$(cg_value global edgeImage5)" width)
  xdotool mousemove --sync $((X + WIDTH + $(cg_value "$section" x) - right_side + $(cg_value "$picture" width) / 2)) \
    $((Y + $(cg_value "$section" y) + $(cg_value "$picture" height) / 2)) click 1
}

game_opened() {
  client_running || fail "the client ended without opening the game: $(cat "$run/client.log")"
  grep -q '^GET /game?' "$run/operator.log"
}
wait_for 60 game_opened || fail "the game page was not opened within 60 s of the login"
# Without a window manager the work area is the screen: the game window opens covering it.
read -r screen_width screen_height < <(xdotool getdisplaygeometry)
game_window() {
  client_running || fail "the client ended before its game window showed: $(cat "$run/client.log")"
  window=$(xdotool search --onlyvisible --pid "$client_pid" 2>/dev/null | head -n1) && [ -n "$window" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$window")"
  [ "$WIDTH" = "$screen_width" ] && [ "$HEIGHT" = "$screen_height" ]
}
wait_for 60 game_window || fail "no game window over the screen within 60 s"
sleep 1.5 # the game page draws its first frames
screenshot game-maximised

# The login asked the account service for the player's data and made the chat window: the
# welcome line greets the player, and the account bar, opened by the toggle after the line, lists
# the account's servers with the current one chosen.
login_done() { grep -q '^GET /chat?' "$run/operator.log"; }
wait_for 30 login_done || fail "the login did not finish: $(grep -E '^(SIGN|GET /api)' "$run/operator.log")"
sleep 0.5 # the frame repaints with the player's name
screenshot welcome
# The middle of the account-bar toggle or of the bar's server list on the screen, found in a
# screenshot by the skin's pictures: the toggle by its own, the list where the bar's background
# does not show, below the server field and left of the bar's buttons.
locate() {
  python3 - "$1" "$run/skin/config" "$X" "$Y" "$(cg_value global loginDescX)" "$(cg_value global loginDescY)" <<'PY'
import subprocess, sys, tempfile
what, skin = sys.argv[1], sys.argv[2]
ox, oy, desc_x, desc_y = map(int, sys.argv[3:7])

def picture(path):
    w, h = map(int, subprocess.run(["convert", path, "-format", "%w %h", "info:"], capture_output=True, text=True,
                                   check=True).stdout.split())
    raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    return w, h, lambda x, y: raw[(y * w + x) * 3:(y * w + x) * 3 + 3]

def near(a, b, tolerance):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))

with tempfile.NamedTemporaryFile(suffix=".png") as shot:
    subprocess.run(f"xwd -root -silent | convert xwd:- {shot.name}", shell=True, check=True)
    screen_width, _, screen = picture(shot.name)
if what == "toggle":
    w, h, toggle = picture(f"{skin}/login_d.png")
    top = oy + desc_y - 1
    for x in range(ox + desc_x, ox + screen_width // 2):
        if all(near(screen(x + dx, top + dy), toggle(dx, dy), 8) for dx, dy in ((w // 2, 1), (1, h // 2), (w // 2, h // 2))):
            print(x + w // 2, top + h // 2)
            break
else:
    w, h, bar = picture(f"{skin}/login_bg.png")
    left, top, width = ox + 70, oy + 30, min(w, 240)
    def differs(x, y):
        return not near(screen(left + x, top + y), bar(x, y), 24)
    rows = [y for y in range(h // 2, h) if any(differs(x, y) for x in range(width))]
    if rows:
        middle = (rows[0] + rows[-1]) // 2
        columns = [x for x in range(width) if differs(x, middle)]
        print(left + (columns[0] + columns[-1]) // 2, top + middle)
PY
}
read -r toggle_x toggle_y < <(locate toggle) || fail "no account-bar toggle after the welcome line"
xdotool mousemove --sync "$toggle_x" "$toggle_y" click 1
sleep 0.5
read -r list_x list_y < <(locate servers) || fail "no server list in the account bar"
xdotool mousemove --sync "$list_x" "$list_y" click 1
sleep 0.5
screenshot account-bar-servers
xdotool key Escape
sleep 0.3
xdotool mousemove --sync "$toggle_x" "$toggle_y" click 1

# The login opened the hidden chat window; its page names the agent, whose name comes up on the
# chat button (400 from the right of the title band). The button shows the chat window, and
# hides it again.
chat_named() { grep -q '^GET /marker/chat?event=agent' "$run/operator.log"; }
wait_for 30 chat_named || fail "the chat page did not name its agent"
chat_window() { xdotool search --onlyvisible --name '正在和您通话$' >/dev/null 2>&1; }
chat_hidden() { ! chat_window; }
sleep 0.5 # the chat button paints the name
xdotool mousemove --sync $((X + WIDTH - 400 + 50)) $((Y + 13)) click 1
wait_for 10 chat_window || fail "the chat button did not show the chat window"
sleep 1 # the chat page paints
screenshot chat-window
xdotool mousemove --sync $((X + WIDTH - 400 + 50)) $((Y + 13)) click 1
wait_for 10 chat_hidden || fail "the chat button did not hide the chat window"

# F11 switches full screen on and off: the page covers the title band, then the band is back.
band_pixel() { xwd -root -silent | convert xwd:- -format "%[pixel:p{$((screen_width / 2)),2}]" info:; }
band=$(band_pixel)
band_gone() { [ "$(band_pixel)" != "$band" ]; }
band_back() { [ "$(band_pixel)" = "$band" ]; }
xdotool mousemove --sync $((screen_width / 2)) $((screen_height / 2)) key F11
wait_for 10 band_gone || fail "F11 did not enter full screen"
sleep 1 # the page lays itself out for the new size
screenshot full-screen
xdotool key F11
wait_for 10 band_back || fail "F11 did not leave full screen"

click_button 10 maximised
min_width=$(cg_value global minGameWidth)
game_restored() { eval "$(xdotool getwindowgeometry --shell "$window")"; [ "$WIDTH" = "$min_width" ]; }
wait_for 10 game_restored || fail "the restore button did not restore the game window"
sleep 0.5
screenshot game-restored

# The settings menu opens below its button; Escape closes it again.
settings_menu() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$client_pid" 2>/dev/null); do
    xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_POPUP_MENU && return 0
  done
  return 1
}
click_button 11 restored
wait_for 10 settings_menu || fail "the settings button did not open its menu"
sleep 0.3
screenshot settings-menu
xdotool key Escape
menu_closed() { ! settings_menu; }
wait_for 10 menu_closed || fail "Escape did not close the settings menu"

# The close button asks; OK (the second button, after Tab) ends the program.
click_button 5 restored
question() { box=$(xdotool search --onlyvisible --name '^microclient-demo$' 2>/dev/null | head -n1) && [ -n "$box" ]; }
wait_for 10 question || fail "the close button did not ask"
sleep 0.3
screenshot close-question
xdotool windowfocus --sync "$box" key Tab Return
status=0
wait "$client_pid" || status=$?

echo "game page:      $(grep -m1 '^GET /game?' "$run/operator.log")"
echo "client exited with code $status"
echo "screenshots:"
printf '  %s\n' "${shots[@]}"
exit "$status"
