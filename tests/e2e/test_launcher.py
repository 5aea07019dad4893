"""The branded client's launcher on a real desktop against demo-operator: the artwork's window
with its transparent outside, the login page in its rectangle, the version check, the login that
hands the game address over, and the close button's question."""
import configparser
import os
import re
import subprocess
import tempfile
import threading
import time
import unittest

from desktop import Desktop, act_until, act_until_done, artifacts_dir, need, set_root_colour


from demo_operator import Operator, branded_client

SCREEN = (1280, 800)
ROOT = (0x33, 0x66, 0x99)
KEY = (0, 255, 0)
NAME = "microclient-demo"  # the branded program's file name: the caption of its questions


class Picture:
    """A PNG's size and straight RGBA pixels."""

    def __init__(self, path):
        size = subprocess.run(["convert", path, "-format", "%w %h", "info:"], check=True, capture_output=True,
                              text=True).stdout.split()
        self.width, self.height = int(size[0]), int(size[1])
        self.rgba = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], check=True, capture_output=True).stdout

    def pixel(self, x, y):
        offset = (y * self.width + x) * 4
        return tuple(self.rgba[offset:offset + 4])


class Screenshot:
    def __init__(self, desktop, name):
        path = desktop.screenshot(os.path.join(artifacts_dir(), name))
        self.raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout

    def pixel(self, x, y):
        offset = (y * SCREEN[0] + x) * 3
        return tuple(self.raw[offset:offset + 3])


def close_to(a, b, tolerance=2):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


def golden(rgb):
    """The login button's gold, which nothing else in the page rectangle has before the page."""
    return rgb[0] > 200 and 150 < rgb[1] < 230 and rgb[2] < 160


def wait_until(condition, timeout=20.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        result = condition()
        if result:
            return result
        time.sleep(0.1)
    return condition()


class Client:
    """The branded client, started in its own folder; its standard output is kept line by line."""

    def __init__(self, path, cwd, env):
        self.process = subprocess.Popen([path], cwd=cwd, env=env, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True)
        self.lines = []
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        for line in self.process.stdout:
            self.lines.append(line.rstrip("\n"))

    def wait(self, timeout=20.0):
        code = self.process.wait(timeout)
        self._reader.join(5)
        return code

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self._reader.join(5)
        self.process.stdout.close()


class LauncherOnTheDesktop(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        need("Xvfb", "xdotool", "xwd", "convert")
        home = tempfile.TemporaryDirectory()
        cls.addClassCleanup(home.cleanup)
        cls.home = home.name
        cls.desktop = Desktop(*SCREEN).__enter__()
        cls.addClassCleanup(cls.desktop.__exit__, None, None, None)
        cls.site = Operator()
        cls.addClassCleanup(cls.site.close)
        cls.client_path = branded_client(cls.home, cls.site.base, NAME)
        skin = os.path.join(cls.home, NAME + "-skin", "config")
        cls.config = configparser.ConfigParser(interpolation=None, strict=False)
        with open(os.path.join(skin, "cg.txt"), encoding="gbk") as f:
            cls.config.read_string(f.read())
        cls.picture = Picture(os.path.join(skin, "main1.png"))
        cls.buttons = {}
        for section in cls.config.sections():
            link = cls.config[section]
            if section.startswith("link") and link.get("type") in ("1", "2", "3"):
                number = section[len("link"):]
                cls.buttons[number] = (int(link["x"]), int(link["y"]),
                                       Picture(os.path.join(skin, number + "_n.png")))
            if section.startswith("link") and link.get("type") == "4":
                x, y = int(link["x"]), int(link["y"])
                cls.page = (x, y, x + int(link["width"]), y + int(link["height"]))
        cls.title = cls.config["global"]["title"]
        set_root_colour(cls.desktop.display, ROOT)

    def start(self):
        run_dir = tempfile.mkdtemp(dir=self.home)
        env = self.desktop.env(HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, ".config"))
        client = Client(self.client_path, run_dir, env)
        self.addCleanup(client.close)
        return client

    def launcher_windows(self):
        """The launcher's two windows (artwork and companion), both titled with the skin's title."""
        def found():
            out = self.desktop.run("xdotool", "search", "--onlyvisible", "--name", f"^{self.title}$", check=False)
            ids = out.stdout.split()
            return ids if len(ids) == 2 else None
        return wait_until(found)

    def wait_for_page(self, left, top, name):
        """A screenshot once the login page shows in its rectangle."""
        x0, y0, x1, y1 = self.page

        def shown():
            shot = Screenshot(self.desktop, name)
            gold = sum(1 for y in range(y0, y1, 4) for x in range(x0, x1, 4) if golden(shot.pixel(left + x, top + y)))
            return shot if gold > 50 else None
        shot = wait_until(shown)
        self.assertIsNotNone(shot, f"the login page did not appear in its rectangle; see {name}")
        return shot

    def click(self, x, y):
        self.desktop.run("xdotool", "mousemove", "--sync", str(x), str(y), "click", "1")

    def test_login_on_the_page_hands_the_game_address_over(self):
        seen = len(self.site.requests())  # requests of other tests' clients
        client = self.start()
        windows = self.launcher_windows()
        self.assertIsNotNone(windows, "the launcher did not appear")
        size = (self.picture.width, self.picture.height)
        # The companion shows at its template's size and takes the picture's size right after.
        wait_until(lambda: all(self.desktop.window_geometry(w)[2:] == size for w in windows), 10)
        geometries = [self.desktop.window_geometry(w) for w in windows]
        self.assertEqual([g[2:] for g in geometries], [size, size], "exactly the size of main1.png")
        self.assertEqual(geometries[0][:2], geometries[1][:2], "the companion lies over the artwork")
        left, top = geometries[0][:2]

        shot = self.wait_for_page(left, top, "launcher-loaded.png")
        self.assertIsNotNone(self.site.wait_for_request("GET /login ", after=seen))
        self.assertIsNotNone(self.site.wait_for_request("GET /update/version.txt 200", after=seen),
                             "the version check reached the update server")

        # The artwork's transparent outside shows the root window; its opaque parts outside the
        # controls show the artwork; the companion's key colour shows nowhere.
        px0, py0, px1, py1 = self.page
        controls = [(px0, py0, px1, py1)] + [(x, y, x + p.width, y + p.height) for x, y, p in self.buttons.values()]
        transparent = opaque = 0
        for y in range(0, self.picture.height, 6):
            for x in range(0, self.picture.width, 6):
                on_screen = shot.pixel(left + x, top + y)
                self.assertNotEqual(on_screen, KEY, f"key colour at ({x}, {y})")
                alpha = self.picture.pixel(x, y)[3]
                if alpha == 0:
                    self.assertEqual(on_screen, ROOT, f"transparent ({x}, {y})")
                    transparent += 1
                elif alpha == 255 and not any(a <= x < c and b <= y < d for a, b, c, d in controls):
                    self.assertTrue(close_to(on_screen, self.picture.pixel(x, y)[:3]),
                                    f"artwork at ({x}, {y}): {on_screen} != {self.picture.pixel(x, y)}")
                    opaque += 1
        self.assertGreater(transparent, 100)
        self.assertGreater(opaque, 10000)
        for number, (x, y, image) in self.buttons.items():
            cx, cy = image.width // 2, image.height // 2
            self.assertTrue(close_to(shot.pixel(left + x + cx, top + y + cy), image.pixel(cx, cy)[:3]),
                            f"button of link {number}")

        # Capitals and "_" need Shift: keys typed into the page must reach it, not the
        # launcher's filter of Shift and Ctrl keys.
        # Log in: a click gives the page the keyboard (without a window manager the keys go to
        # the window under the pointer), Tab reaches the account field, Enter submits. Keys that
        # were lost leave the page unsubmitted: the whole sequence is made again, the field's
        # text replaced, until the game page is asked for.
        def submit():
            self.click(left + (px0 + px1) // 2, top + py0 + 6)
            self.desktop.run("xdotool", "key", "Tab", "ctrl+a")
            self.desktop.run("xdotool", "type", "--delay", "30", "Player_7")
            self.desktop.run("xdotool", "key", "Return")

        # The launcher closes and the game window opens on the address the page headed for.
        opened = act_until_done(submit, lambda: self.site.wait_for_request("GET /game?", 0, seen), 15)
        pattern = re.escape("GET /game?server=1&platform=demo&gkey=Player_7&skey=") + "[0-9a-f]+ 200$"
        self.assertIsNotNone(opened, "the game page was not opened")
        self.assertRegex(opened, pattern)
        self.assertEqual(len([line for line in self.site.requests()[seen:] if line.startswith("GET /game?")]), 1)
        self.assertTrue(wait_until(lambda: len(self.desktop.run(
            "xdotool", "search", "--onlyvisible", "--name", f"^{self.title}$", check=False).stdout.split()) == 1),
            "the launcher's two windows gave way to the game window")
        self.assertIsNone(client.process.poll(), "the game window runs")

    def test_close_button_asks_and_only_ok_ends_the_program(self):
        client = self.start()
        windows = self.launcher_windows()
        self.assertIsNotNone(windows, "the launcher did not appear")
        left, top = self.desktop.window_geometry(windows[0])[:2]
        self.wait_for_page(left, top, "launcher-before-close.png")
        close = next((x, y, p) for n, (x, y, p) in self.buttons.items() if self.config["link" + n]["type"] == "3")
        close_at = (left + close[0] + close[2].width // 2, top + close[1] + close[2].height // 2)

        def question():
            found = self.desktop.run("xdotool", "search", "--onlyvisible", "--name", f"^{NAME}$", check=False)
            return (found.stdout.split() or [None])[0]

        def ask():
            """The question on the screen; the close button is clicked until it shows if none does."""
            box = question() or act_until(lambda: self.click(*close_at), question)
            self.assertIsNotNone(box, "no question")
            return box

        # Enter takes the default answer, Cancel: the launcher stays. Enter is pressed again only
        # while the question is there.
        ask()
        Screenshot(self.desktop, "launcher-close-question.png")
        self.assertTrue(act_until_done(lambda: self.desktop.press(ask(), "Return"), lambda: question() is None),
                        "Enter did not answer the question")
        self.assertIsNone(client.process.poll(), "Cancel keeps the program running")
        self.assertIsNotNone(self.launcher_windows())

        # OK ends it with no game address. (The launcher answering the close button again shows
        # that Cancel left it running.) OK is the second button: Right takes the focus there and
        # leaves it there when pressed again; a question that took Cancel for a lost Right is
        # asked again.
        def answer_ok():
            box = ask()
            self.desktop.press(box, "Right")
            self.desktop.press(box, "Return")
        self.assertTrue(act_until(answer_ok, lambda: client.process.poll() is not None), "OK did not end the program")
        self.assertEqual(client.wait(20), 0)
        self.assertFalse([line for line in client.lines if line.startswith("game url: ")], client.lines)


if __name__ == "__main__":
    unittest.main()
