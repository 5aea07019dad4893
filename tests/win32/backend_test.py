#!/usr/bin/env python3
"""Runs one case of the Win32 backend's probe under Wine on a display of its own.

Usage: backend_test.py CASE --probe PROBE.exe --wine-run WINE_RUN --wine-root DIR --out DIR

Each case starts Xvfb on a free display (:71-:79), the probe on it, waits for the probe's
"ready" line, looks at the screen or sends input with xdotool, then lets the probe end and
checks what it printed. It waits for conditions, with deadlines, never for a fixed time. The
Wine server of the prefix (these tests' own, see CMakeLists.txt) is ended afterwards, so the
next case starts Wine's desktop process on its own display."""
import argparse
import os
import pathlib
import queue
import re
import struct
import subprocess
import sys
import tempfile
import threading
import time

SCREEN = (1280, 800)
DEADLINE = 60.0


def wait_for(condition, what, deadline=DEADLINE, every=0.05):
    end = time.monotonic() + deadline
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(every)
    raise AssertionError(f"timed out waiting for {what}")


class Display:
    """Xvfb on the first free display of :71-:79, with a compositor when asked."""

    def __init__(self, composited):
        self.processes = []
        for number in range(71, 80):
            if not os.path.exists(f"/tmp/.X{number}-lock") and not os.path.exists(f"/tmp/.X11-unix/X{number}"):
                break
        else:
            raise AssertionError("no free display among :71-:79")
        self.name = f":{number}"
        self.processes.append(subprocess.Popen(
            ["Xvfb", self.name, "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24", "-nolisten", "tcp"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        wait_for(lambda: subprocess.run(["xdpyinfo", "-display", self.name], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL).returncode == 0, "Xvfb")
        if composited:
            self.processes.append(subprocess.Popen(["xcompmgr", "-d", self.name], stdout=subprocess.DEVNULL,
                                                   stderr=subprocess.DEVNULL))

    def env(self):
        return dict(os.environ, DISPLAY=self.name)

    def screenshot(self, path):
        xwd = subprocess.run(["xwd", "-root", "-silent", "-display", self.name], stdout=subprocess.PIPE, check=True)
        subprocess.run(["convert", "xwd:-", str(path)], input=xwd.stdout, check=True)

    def screen_as_seen(self, path):
        """The screen as the player sees it. The root's own image (`screenshot`) leaves out what
        is drawn in a window of another depth than the root's: a layered window's 32 bits, and
        what a compositor makes of them; ImageMagick reads each window of the tree."""
        subprocess.run(["import", "-display", self.name, "-window", "root", str(path)], check=True)

    def pixel(self, path, x, y):
        """The colour at (x, y) of a screenshot, as (r, g, b)."""
        channels = " ".join(f"%[fx:int(255*p{{{x},{y}}}.{c}+0.5)]" for c in "rgb")
        text = subprocess.run(["convert", str(path), "-format", channels, "info:"], stdout=subprocess.PIPE,
                              check=True, text=True).stdout
        return tuple(int(v) for v in text.split())

    def wait_for_pixel(self, shot, x, y, colour, what):
        """Takes screenshots into `shot` until (x, y) shows `colour`."""
        def shown():
            self.screenshot(shot)
            return close_to(self.pixel(shot, x, y), colour, 4)
        wait_for(shown, what, deadline=20, every=0.25)

    def window_pixels(self, geometry):
        """The 32-bit pixels of the top-level X window of `geometry` (WxH+X+Y) as the program left
        them, before any compositing: {(x, y): 0xAARRGGBB}."""
        tree = subprocess.run(["xwininfo", "-root", "-children", "-display", self.name], stdout=subprocess.PIPE,
                              check=True, text=True).stdout
        ids = [line.split()[0] for line in tree.splitlines() if f" {geometry} " in line + " "]
        if not ids:
            return None
        dump = subprocess.run(["xwd", "-silent", "-id", ids[0], "-display", self.name], stdout=subprocess.PIPE,
                              check=True).stdout
        header = struct.unpack(">25I", dump[:100])
        size, depth, width, height, line_bytes, colours = (header[0], header[3], header[4], header[5], header[12],
                                                           header[19])
        assert depth == 32, f"the window has depth {depth}, no alpha"
        start = size + colours * 12
        return {(x, y): struct.unpack_from("<I", dump, start + y * line_bytes + x * 4)[0]
                for y in range(height) for x in range(width)}

    def window_origin(self, name):
        """The screen position of the mapped X window called `name`, or None."""
        info = subprocess.run(["xwininfo", "-name", name, "-display", self.name], stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True)
        if info.returncode != 0 or "IsViewable" not in info.stdout:
            return None
        x = re.search(r"Absolute upper-left X:\s+(-?\d+)", info.stdout)
        y = re.search(r"Absolute upper-left Y:\s+(-?\d+)", info.stdout)
        return (int(x.group(1)), int(y.group(1))) if x and y else None

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env(), check=True)

    def close(self):
        for process in reversed(self.processes):
            process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()


class Probe:
    """The probe program under Wine, its output read line by line."""

    def __init__(self, args, display, case, done_file):
        self.args = args
        self.lines = queue.Queue()
        self.seen = []
        self.process = subprocess.Popen([args.wine_run, args.probe, case, str(done_file)], env=dict(display.env(), MC_WINE_ROOT=args.wine_root),
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                        encoding="utf-8", errors="replace")
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(line.rstrip("\r\n"))
        self.lines.put(None)

    def expect(self, prefix, deadline=DEADLINE):
        """The first line from now on that starts with `prefix`, without it."""
        end = time.monotonic() + deadline
        while True:
            left = end - time.monotonic()
            if left <= 0:
                raise AssertionError(f"no line '{prefix}' from the probe; it said {self.seen}")
            try:
                line = self.lines.get(timeout=left)
            except queue.Empty:
                continue
            if line is None:
                raise AssertionError(f"the probe ended before '{prefix}'; it said {self.seen}")
            self.seen.append(line)
            if line.startswith(prefix):
                return line[len(prefix):].strip()

    def rest(self):
        """The lines not read yet, once the probe has ended."""
        lines = []
        while (line := self.lines.get(timeout=DEADLINE)) is not None:
            lines.append(line)
        self.seen.extend(lines)
        return lines

    def finish(self):
        try:
            return self.process.wait(timeout=DEADLINE)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise AssertionError(f"the probe did not end; it said {self.seen}")


def close_to(actual, expected, tolerance):
    return all(abs(a - e) <= tolerance for a, e in zip(actual, expected))


def case_layered_alpha(display, probe, done, out):
    """The layer reaches the desktop with its per-pixel alpha: the window's own pixels are the
    layer's premultiplied ones (half-alpha blue, then fully transparent), it is placed and sized
    by the layer, and its transparent half takes no clicks; on the composited screen the layer
    blends over the red window below: half blue over red, and red through the transparent half."""
    assert probe.expect("layer") == "applied"
    assert probe.expect("window") == "100 100 200 200"
    assert probe.expect("hit") == "left yes right no"
    probe.expect("ready")
    # The window is mapped before the layer reaches it (Wine fills it grey first), and the
    # compositor draws a moment later still: both are waited for.
    seen = {}

    def layer_pixels():
        pixels = display.window_pixels("100x100+100+100")
        seen["window"] = pixels and (hex(pixels[(25, 50)]), hex(pixels[(75, 50)]))
        return pixels and pixels[(25, 50)] == 0x80000080 and pixels[(75, 50)] == 0x00000000

    try:
        wait_for(layer_pixels, "the layer's pixels in the window", deadline=20)
    except AssertionError as error:
        raise AssertionError(f"{error}: the window holds {seen.get('window')}") from None
    shot = out / "layered_alpha.png"
    points = ((50, 50), (125, 150), (175, 150))  # red below; half blue over red; red through

    def blended():
        display.screen_as_seen(shot)
        seen["screen"] = [display.pixel(shot, x, y) for x, y in points]
        return all(close_to(c, e, 4) for c, e in zip(seen["screen"], ((255, 0, 0), (127, 0, 128), (255, 0, 0))))

    try:
        wait_for(blended, "the layer blended over the window below", deadline=20, every=0.25)
    except AssertionError as error:
        raise AssertionError(f"{error}: the screen shows {seen.get('screen')}") from None
    done.touch()
    assert probe.finish() == 0


def case_colour_key(display, probe, done, out):
    """The key-coloured pixels of a painted window are cut out for the eye and the mouse: the
    desktop shows through around the green square."""
    assert probe.expect("key") == "applied"
    assert probe.expect("hit") == "square yes key no"
    probe.expect("ready")
    shot = out / "colour_key.png"
    display.wait_for_pixel(shot, 200, 200, (0, 255, 0), "the green square")
    assert not close_to(display.pixel(shot, 110, 110), (255, 0, 0), 60), "the key colour shows"
    done.touch()
    assert probe.finish() == 0


def case_owned_above_layer(display, probe, done, out):
    """A window owned by a layered picture, shown before the picture's first layer, stays above
    the picture, as owned windows stay above their owners."""
    probe.expect("ready")
    shot = out / "owned_above_layer.png"
    display.wait_for_pixel(shot, 200, 200, (0, 255, 0), "the owned window above the picture")
    assert close_to(display.pixel(shot, 120, 120), (255, 0, 0), 4), "the picture around it"
    done.touch()
    assert probe.finish() == 0


def case_message_box_text(display, probe, done, out):
    """The box shows the GBK text converted: its static control holds the Chinese characters."""
    assert probe.expect("text") == "客户端已在运行"
    probe.expect("ready")
    display.screenshot(out / "message_box.png")
    done.touch()
    assert probe.expect("answer") == "1"
    assert probe.finish() == 0


def case_tray_clicks(display, probe, done, out):
    """Clicks on the icon in Wine's notification area reach the icon's owner as its own message
    (0x8001), with the icon's id (7) and the mouse message: left press and release (4, 5), right
    press and release (7, 8). Moving the pointer onto the icon reports nothing."""
    assert probe.expect("added") == "yes"
    assert probe.expect("shown") == "yes"
    assert probe.expect("area") == "yes"
    probe.expect("ready")
    left, top = wait_for(lambda: display.window_origin("Wine System Tray"), "Wine's notification area")
    # The first icon takes the first square of the area, as high as the area.
    display.xdotool("mousemove", str(left + 10), str(top + 10))
    display.screenshot(out / "tray.png")
    display.xdotool("click", "1")
    assert probe.expect("owner got") == "32769 7 4"
    assert probe.expect("owner got") == "32769 7 5"
    display.xdotool("click", "3")
    assert probe.expect("owner got") == "32769 7 7"
    assert probe.expect("owner got") == "32769 7 8"
    done.touch()
    assert probe.finish() == 0
    assert not any(line.startswith("owner got") for line in probe.rest()), probe.seen


def case_popup_menu_choice(display, probe, done, out):
    """Two steps down and Enter choose the second item. Without a window manager the keyboard
    follows the pointer: it rests on the owner, beside the menu, so the keys reach the program."""
    probe.expect("ready")
    display.xdotool("mousemove", "120", "280")
    display.screenshot(out / "popup_menu.png")
    display.xdotool("key", "Down", "Down", "Return")
    assert probe.expect("chosen") == "12"
    done.touch()
    assert probe.finish() == 0


def case_work_area(display, probe, done, out):
    """The screen is Xvfb's, and so is the work area while no panel takes part of it; once a
    taskbar takes the bottom 40 rows, the work area is the rest."""
    assert probe.expect("screen") == f"{SCREEN[0]} {SCREEN[1]}"
    assert probe.expect("work") == f"0 0 {SCREEN[0]} {SCREEN[1]}"
    assert probe.expect("taskbar work") == f"0 0 {SCREEN[0]} {SCREEN[1] - 40}"
    done.touch()
    assert probe.finish() == 0


def case_input(display, probe, done, out):
    """A child hears presses in its own client coordinates, and the second press of a quick pair
    as a double click; choosing an entry of a combo box's list tells its parent the choice."""
    probe.expect("ready")
    display.xdotool("mousemove", "160", "170")
    display.xdotool("click", "--repeat", "2", "--delay", "80", "1")
    for expected in ("down 10 20", "up 10 20", "dblclk 10 20", "up 10 20"):
        assert probe.expect("child") == expected
    # The combo box's field lies at (300, 120) on the screen; its list drops below it.
    display.xdotool("mousemove", "340", "132")
    display.xdotool("click", "1")
    display.screenshot(out / "combo_box.png")
    display.xdotool("key", "Down", "Down", "Return")
    # Each step of the selection is a change the parent hears of, from none through the first.
    chosen = [probe.expect("command") for _ in range(2)]
    assert chosen == ["6 1 chosen 0 甲", "6 1 chosen 1 乙"], chosen
    done.touch()
    assert probe.finish() == 0


def case_show_states(display, probe, done, out):
    """The framed window keeps its rectangle as its client area; maximising reports the work
    area's size, restoring the old one, minimising an empty one, and a restore by the desktop
    brings back the normal state and rectangle."""
    assert probe.expect("found") == "yes"
    assert probe.expect("client") == "200 150 600 450"
    assert probe.expect("frame") == "matches"
    assert probe.expect("size").split()[0] == str(SCREEN[0]), "maximised: the work area's width"
    assert probe.expect("maximised") == "yes covers work area yes"
    assert probe.expect("size") == "400 300"
    assert probe.expect("restored") == "200 150 600 450"
    assert probe.expect("full screen") == "above yes after no 200 150 600 450"
    assert probe.expect("size") == "0 0"
    assert probe.expect("minimised") == "yes"
    assert probe.expect("size") == "400 300"
    assert probe.expect("state") == "normal 200 150 600 450"
    assert probe.finish() == 0


def case_tool_tip(display, probe, done, out):
    """The pointer resting on the tool shows its tip with the GBK text converted."""
    assert probe.expect("tool") == "added"
    probe.expect("ready")
    display.xdotool("mousemove", "190", "190")
    display.xdotool("mousemove", "200", "200")
    assert probe.expect("tip") == "开始游戏"
    display.screenshot(out / "tool_tip.png")
    done.touch()
    assert probe.finish() == 0


def case_paths(display, probe, done, out):
    """The executable's and the current folder's paths as Windows names them, the user's desktop
    folder, and the shell opening no mail address, program or file."""
    assert probe.expect("executable").lower().endswith("\\win32-backend-probe.exe")
    assert probe.expect("current").lower() == "z:" + os.getcwd().replace("/", "\\").lower()
    assert probe.expect("desktop") == "exists"
    assert probe.expect("open") == "mail no program no file no"
    assert probe.finish() == 0


def case_modal_loop(display, probe, done, out):
    """A dialog's modal loop runs its timers and takes a message posted from another thread,
    whose handler ends the loop with the dialog's result; a message for a window that has gone
    is refused."""
    assert probe.expect("posted") == "yes"
    assert probe.expect("result") == "42"
    assert probe.expect("stale post") == "refused"
    assert probe.finish() == 0


def case_dialog_keys(display, probe, done, out):
    """Escape pressed on a dialog reaches the dialog manager's message filter from the message
    loop and cancels the dialog."""
    probe.expect("ready")
    display.xdotool("mousemove", "200", "150")
    display.xdotool("key", "Escape")
    assert probe.expect("result") == "2"
    assert probe.finish() == 0


def case_canvas(display, probe, done, out):
    """Text on a transparent layer is opaque where drawn and leaves the rest transparent; half
    -alpha blue blends over red to purple, a copy takes the pixel as it is, alpha included."""
    assert probe.expect("text") == "opaque yes clear yes"
    assert probe.expect("blend") == "FF7F0080 FF7F0080 copy 80000080 untouched FFFF0000"
    assert probe.finish() == 0


def case_minimum_size(display, probe, done, out):
    """Dragging the bottom-right corner far up and left stops at the minimum size, 200 x 150,
    the top-left corner staying where it was."""
    probe.expect("ready")
    display.xdotool("mousemove", "395", "395")
    display.xdotool("mousedown", "1")
    for x, y in ((350, 350), (250, 250), (150, 150), (120, 120)):
        display.xdotool("mousemove", str(x), str(y))
    display.xdotool("mouseup", "1")
    while probe.expect("size") != "200 150":
        pass
    display.screenshot(out / "minimum_size.png")
    done.touch()
    steps = int(probe.expect("steps"))
    rect = list(map(int, probe.expect("rect").split()))
    assert probe.finish() == 0
    assert steps > 0, "the sizing loop's steps passed through OnSizing"
    assert rect == [100, 100, 300, 250], rect


def case_one_running_copy(display, probe, done, out):
    """A second copy finds the first, whose minimised window comes back at its size, tells the
    player with a message box and ends; the first keeps running."""
    probe.expect("claimed")
    second = Probe(probe.args, display, "instance", done)
    text = second.expect("text")
    assert text == "已有一个在运行", (text, second.seen)
    assert second.expect("refused") == ""
    assert second.finish() == 0
    assert probe.expect("size") == "200 200"
    done.touch()
    assert probe.finish() == 0


CASES = {
    "layered_alpha": ("layered", case_layered_alpha, True),
    "colour_key": ("colourkey", case_colour_key, False),
    "owned_above_layer": ("ownedabove", case_owned_above_layer, False),
    "message_box_text": ("messagebox", case_message_box_text, False),
    "tray_clicks": ("tray", case_tray_clicks, False),
    "popup_menu_choice": ("menu", case_popup_menu_choice, False),
    "work_area": ("workarea", case_work_area, False),
    "minimum_size": ("minsize", case_minimum_size, False),
    "input": ("input", case_input, False),
    "show_states": ("showstates", case_show_states, False),
    "tool_tip": ("tooltip", case_tool_tip, False),
    "paths": ("paths", case_paths, False),
    "modal_loop": ("modal", case_modal_loop, False),
    "canvas": ("canvas", case_canvas, False),
    "dialog_keys": ("dialogkeys", case_dialog_keys, False),
    "one_running_copy": ("instance", case_one_running_copy, False),
}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("case", choices=sorted(CASES))
    parser.add_argument("--probe", required=True)
    parser.add_argument("--wine-run", required=True)
    parser.add_argument("--wine-root", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    probe_case, check, composited = CASES[args.case]
    out = pathlib.Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    display = Display(composited)
    try:
        with tempfile.TemporaryDirectory() as tmp:
            done = pathlib.Path(tmp) / "done"
            probe = Probe(args, display, probe_case, done)
            try:
                check(display, probe, done, out)
            except AssertionError:
                print(f"the probe said: {probe.seen}", file=sys.stderr)
                raise
            finally:
                done.touch()
                if probe.process.poll() is None:
                    try:
                        probe.process.wait(timeout=10)
                    except subprocess.TimeoutExpired:
                        probe.process.kill()
    finally:
        env = dict(os.environ, WINEPREFIX=os.path.join(args.wine_root, "prefix"))
        subprocess.run(["wineserver", "-k"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        display.close()
    print(f"win32.{args.case}: passed")


if __name__ == "__main__":
    sys.exit(main())
