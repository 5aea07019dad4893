"""Skinned windows on the real desktop: a translucent window of a picture with a transparent
margin and its colour-keyed companion with two skin buttons (skinned-demo pair), over a plain
window of our own (skinned-demo below) that covers the left part of the screen."""
import os
import queue
import struct
import subprocess
import tempfile
import threading
import time
import unittest
import zlib

from desktop import Desktop, act_until, artifacts_dir, need, set_root_colour, stop_process

DEMO = os.environ["MC_SKINNED_DEMO"]

SCREEN = (1280, 800)
PICTURE = (400, 300)
MARGIN = 40                   # fully transparent all round
FAINT_BAND = (40, 40, 360, 50)  # 25 % opaque: cut away where nothing can blend it
OPAQUE = (48, 96, 192)
BELOW = (192, 64, 192)        # skinned-demo below paints this
BELOW_RECT = (0, 0, 640, 800)
ROOT = (0x33, 0x66, 0x99)
KEY = (0, 255, 0)
COMMAND_BUTTON = (60, 200, 80, 30, (240, 160, 32))
LINK_BUTTON = (260, 200, 80, 30, (32, 200, 220))
ADDRESS = "http://127.0.0.1:9/shop?item=1;count=2"


def write_picture(path):
    """An RGBA PNG: opaque middle, faint band along its top, transparent margin."""
    width, height = PICTURE
    rows = []
    for y in range(height):
        row = bytearray(b"\x00")
        for x in range(width):
            inside = MARGIN <= x < width - MARGIN and MARGIN <= y < height - MARGIN
            faint = FAINT_BAND[0] <= x < FAINT_BAND[2] and FAINT_BAND[1] <= y < FAINT_BAND[3]
            row += bytes(OPAQUE + (64,)) if faint else bytes(OPAQUE + (255,)) if inside else b"\x00\x00\x00\x00"
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(b"".join(rows))) + chunk(b"IEND", b""))


def install_url_handler(home):
    """A default handler for http addresses, as GIO finds it, that records what it is given."""
    data = os.path.join(home, "data")
    config = os.path.join(home, "config")
    os.makedirs(os.path.join(data, "applications"))
    os.makedirs(config)
    record = os.path.join(home, "opened.txt")
    script = os.path.join(home, "record-url.sh")
    with open(script, "w") as f:
        f.write(f"#!/bin/sh\nprintf '%s\\n' \"$1\" >> '{record}'\n")
    os.chmod(script, 0o755)
    with open(os.path.join(data, "applications", "mc-test-url.desktop"), "w") as f:
        f.write("[Desktop Entry]\nType=Application\nName=Test URL recorder\nNoDisplay=true\n"
                f"Exec={script} %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n")
    with open(os.path.join(config, "mimeapps.list"), "w") as f:
        f.write("[Default Applications]\nx-scheme-handler/http=mc-test-url.desktop\n"
                "x-scheme-handler/https=mc-test-url.desktop\n")
    return {"HOME": home, "XDG_DATA_HOME": data, "XDG_CONFIG_HOME": config}, record


class Program:
    """A started demo program whose output lines can be waited for; stopped on close."""

    def __init__(self, args, env):
        self.process = subprocess.Popen(args, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.lines = queue.Queue()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(line.rstrip("\n"))

    def wait_for_line(self, expected, timeout=10.0):
        deadline = time.monotonic() + timeout
        seen = []
        while time.monotonic() < deadline:
            try:
                line = self.lines.get(timeout=max(0.0, deadline - time.monotonic()))
            except queue.Empty:
                break
            seen.append(line)
            if line == expected:
                return seen
        raise AssertionError(f"no line {expected!r}; saw {seen}")

    def has_line(self, expected):
        """Whether `expected` came among the lines so far; the lines up to it are used up."""
        while True:
            try:
                if self.lines.get_nowait() == expected:
                    return True
            except queue.Empty:
                return False

    def close(self):
        stop_process(self.process)
        self.process.stdout.close()
        self.reader.join(5)


class Screenshot:
    def __init__(self, desktop, name):
        path = desktop.screenshot(os.path.join(artifacts_dir(), name))
        raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
        self.width, self.height = SCREEN
        self.raw = raw

    def pixel(self, x, y):
        offset = (y * self.width + x) * 3
        return tuple(self.raw[offset:offset + 3])

    def count(self, rgb, left, top, right, bottom):
        return sum(1 for y in range(top, bottom, 2) for x in range(left, right, 2) if self.pixel(x, y) == rgb)


def wait_until(condition, timeout=10.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        result = condition()
        if result:
            return result
        time.sleep(0.05)
    return condition()


class SkinnedWindows(unittest.TestCase):
    def test_translucent_pair_on_the_desktop(self):
        need("Xvfb", "xdotool", "xwd", "convert")
        with Desktop(*SCREEN) as desktop, tempfile.TemporaryDirectory() as home:
            picture = os.path.join(home, "picture.png")
            write_picture(picture)
            set_root_colour(desktop.display, ROOT)
            handler_env, record = install_url_handler(home)
            programs = []
            try:
                below = Program([DEMO, "below", *map(str, BELOW_RECT)], desktop.env(HOME=home))
                programs.append(below)
                self.assertIsNotNone(desktop.find_window("mc-below"))
                pair = Program([DEMO, "pair", picture, ADDRESS], desktop.env(**handler_env))
                programs.append(pair)
                translucent = desktop.find_window("mc-translucent")
                companion = desktop.find_window("mc-companion")
                self.assertIsNotNone(translucent)
                self.assertIsNotNone(companion)

                # Exactly the picture's size, in the middle of the work area (the whole screen:
                # no window manager reserves any of it).
                left = (SCREEN[0] - PICTURE[0]) // 2
                top = (SCREEN[1] - PICTURE[1]) // 2
                expected = (left, top) + PICTURE
                self.assertEqual(wait_until(lambda: desktop.window_geometry(translucent) == expected), True)
                self.assertEqual(desktop.window_geometry(companion), expected)

                self.check_picture(desktop, left, top, "skinned-pair.png")

                # Each input below is given again when its effect did not come: a click or a press
                # can be lost on a loaded desktop.
                def click(point):
                    desktop.run("xdotool", "mousemove", *map(str, point), "click", "1")

                # A click on a transparent pixel reaches the window below.
                margin = (left + 10, top + 150)
                self.assertTrue(act_until(lambda: click(margin),
                                          lambda: below.has_line(f"press {margin[0]} {margin[1]}")),
                                "the click on the transparent margin did not reach the window below")

                # A press on the picture where the companion is key colour, and a move: the pair
                # moves together. A drag made again starts from where the pair is then.
                moved = (left + 50, top + 40) + PICTURE

                def drag():
                    x, y = desktop.window_geometry(translucent)[:2]
                    grip = (x + 200, y + 70)
                    desktop.run("xdotool", "mousemove", *map(str, grip), "mousedown", "1")
                    for step in range(1, 6):
                        desktop.run("xdotool", "mousemove", str(grip[0] + (moved[0] - x) * step // 5),
                                    str(grip[1] + (moved[1] - y) * step // 5))
                    desktop.run("xdotool", "mouseup", "1")
                self.assertTrue(act_until(drag, lambda: desktop.window_geometry(translucent) == moved),
                                desktop.window_geometry(translucent))
                self.assertTrue(wait_until(lambda: desktop.window_geometry(companion) == moved),
                                desktop.window_geometry(companion))
                self.check_picture(desktop, moved[0], moved[1], "skinned-pair-moved.png")

                # A click on a skin button sends its command; the one with an address has it
                # opened by the desktop's handler, with its semicolons made ampersands.
                def centre(button):
                    return (moved[0] + button[0] + button[2] // 2, moved[1] + button[1] + button[3] // 2)

                self.assertTrue(act_until(lambda: click(centre(COMMAND_BUTTON)), lambda: pair.has_line("command 201")),
                                "the command button sent no command")
                self.assertTrue(act_until(lambda: click(centre(LINK_BUTTON)), lambda: pair.has_line("command 202")),
                                "the link button sent no command")
                def recorded():
                    if not os.path.exists(record):
                        return ""
                    with open(record) as f:
                        return f.read()

                opened = wait_until(recorded)
                self.assertEqual(opened, ADDRESS.replace(";", "&") + "\n")
            finally:
                for program in reversed(programs):
                    program.close()

    def check_picture(self, desktop, left, top, name):
        """The picture where it is opaque, what lies below where it is not, the buttons on it,
        and nowhere the companion's key colour."""
        outside = [(left + 10, top + 150), (left + 200, top + 5), (left + PICTURE[0] - 5, top + 150),
                   (left + 200, top + PICTURE[1] - 5), (left + 150, top + 45)]

        def behind(x):
            return BELOW if x < BELOW_RECT[2] else ROOT

        # Settled once the picture shows and the window below has repainted what the pair uncovered.
        def settled():
            shot = Screenshot(desktop, name)
            if shot.pixel(left + 200, top + 100) != OPAQUE:
                return None
            return shot if all(shot.pixel(x, y) == behind(x) for x, y in outside) else None

        shot = wait_until(settled) or Screenshot(desktop, name)
        self.assertEqual(shot.pixel(left + 200, top + 100), OPAQUE, f"the picture did not appear; see {name}")
        for x, y in outside:
            self.assertEqual(shot.pixel(x, y), behind(x), f"({x}, {y}) in {name}")
        self.assertEqual(shot.pixel(left + MARGIN, top + 100), OPAQUE)
        self.assertEqual(shot.pixel(left + PICTURE[0] - MARGIN - 1, top + PICTURE[1] - MARGIN - 1), OPAQUE)
        for bx, by, bw, bh, colour in (COMMAND_BUTTON, LINK_BUTTON):
            self.assertEqual(shot.pixel(left + bx + bw // 2, top + by + bh // 2), colour, name)
        self.assertEqual(shot.count(KEY, left, top, left + PICTURE[0], top + PICTURE[1]), 0, name)


if __name__ == "__main__":
    unittest.main()
