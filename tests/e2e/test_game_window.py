"""The branded client's game window on a real desktop against demo-operator: under a window
manager with a panel (openbox and trayer) it covers exactly the work area, restores to the
centred minimum size, resizes by its frame down to the minimum, moves by its title band, toggles
with a double click in the band, asks before it closes, and restarts the client on logout. Without
a window manager it covers the screen and sizes the same way."""
import configparser
import os
import subprocess
import tempfile
import time
import unittest

from desktop import (Desktop, Panel, WindowManager, act_until, act_until_done, artifacts_dir, need, stop_process,
                     wait_for)

from demo_operator import Operator, branded_client

SCREEN = (1280, 800)
PANEL_HEIGHT = 40
NAME = "microclient-demo"  # the branded program's file name: the caption of its questions
MINIMUM = (1000, 700)      # minGameWidth and minGameHeight of the demo skin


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
        self.path = desktop.screenshot(os.path.join(artifacts_dir(), name))
        self.raw = subprocess.run(["convert", self.path, "-depth", "8", "rgb:-"], check=True,
                                  capture_output=True).stdout

    def pixel(self, x, y):
        offset = (y * SCREEN[0] + x) * 3
        return tuple(self.raw[offset:offset + 3])


def golden(rgb):
    """The login button's gold, which nothing in the page's rectangle has before the page shows."""
    return rgb[0] > 200 and 150 < rgb[1] < 230 and rgb[2] < 160


def close_to(a, b, tolerance=2):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


def processes_of(program):
    """Ids of the running processes whose executable is `program`."""
    wanted = os.path.realpath(program)
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                if os.readlink(f"/proc/{entry}/exe") == wanted:
                    found.append(int(entry))
            except OSError:
                pass
    return found


class GameWindowTest(unittest.TestCase):
    """Starts the branded client, logs in on the launcher's page and finds the game window."""
    with_window_manager = True
    operator_args = ()  # demo-operator's options

    @classmethod
    def setUpClass(cls):
        need("Xvfb", "xdotool", "xwd", "convert", "xprop")
        home = tempfile.TemporaryDirectory()
        cls.addClassCleanup(home.cleanup)
        cls.home = home.name
        cls.desktop = Desktop(*SCREEN).__enter__()
        cls.addClassCleanup(cls.desktop.__exit__, None, None, None)
        if cls.with_window_manager:
            manager = WindowManager(cls.desktop).__enter__()
            cls.addClassCleanup(manager.__exit__, None, None, None)
            panel = Panel(cls.desktop, PANEL_HEIGHT).__enter__()
            cls.addClassCleanup(panel.__exit__, None, None, None)
            cls.work_area = (0, 0, SCREEN[0], SCREEN[1] - PANEL_HEIGHT)
        else:
            cls.work_area = (0, 0) + SCREEN
        cls.site = Operator(*cls.operator_args)
        cls.addClassCleanup(cls.site.close)
        cls.client_path = branded_client(cls.home, cls.site.base, NAME)
        skin = os.path.join(cls.home, NAME + "-skin", "config")
        cls.config = configparser.ConfigParser(interpolation=None, strict=False)
        with open(os.path.join(skin, "cg.txt"), encoding="gbk") as f:
            cls.config.read_string(f.read())
        cls.title = cls.config["global"]["title"]
        cls.sheet = Picture(os.path.join(skin, "style.png"))

    def picture(self, number):
        """Rectangle gamePic`number` as (x, y, width, height)."""
        section = self.config["gamePic" + str(number)]
        return tuple(int(section[k]) for k in ("x", "y", "width", "height"))

    def edge(self, k):
        return self.picture(int(self.config["global"]["edgeImage" + str(k)]))

    def button(self, kind):
        """The first configured title-bar button of `kind`: its x, y and picture."""
        for section in self.config.sections():
            entry = self.config[section]
            if section.startswith("gamebutton") and int(entry["type"]) == kind:
                return int(entry["x"]), int(entry["y"]), self.picture(int(entry["image"]))
        raise KeyError(kind)

    def button_centre(self, kind, window):
        """Where to click the title-bar button of `kind` in `window` (x, y, width, height)."""
        x, y, picture = self.button(kind)
        left, top, width, _ = window
        right_side = 0 if window[2:] == self.work_area[2:] else self.edge(5)[2]
        return left + width + x - right_side + picture[2] // 2, top + y + picture[3] // 2

    def start(self):
        """The client in a folder of its own; stopped at the end of the test if still running."""
        run_dir = tempfile.mkdtemp(dir=self.home)
        env = self.desktop.env(HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, ".config"))
        self.requests_before = len(self.site.requests())
        client = subprocess.Popen([self.client_path], cwd=run_dir, env=env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        self.addCleanup(stop_process, client)
        return client

    def titled_windows(self):
        out = self.desktop.run("xdotool", "search", "--onlyvisible", "--name", f"^{self.title}$", check=False)
        return out.stdout.split()

    def log_in(self):
        """Logs in on the launcher's page; the id of the game window that opens."""
        launcher = wait_for(lambda: (lambda ids: ids if len(ids) == 2 else None)(self.titled_windows()))
        self.assertIsNotNone(launcher, "the launcher did not appear")
        left, top = self.desktop.window_geometry(launcher[0])[:2]
        page = self.config["link5"]
        x, y, width = int(page["x"]), int(page["y"]), int(page["width"])
        seen = self.requests_before
        self.assertIsNotNone(self.site.wait_for_request("GET /marker/login-loaded", timeout=30, after=seen))
        # The page reports its load before the launcher shows it: a click before then finds no page.
        height = int(page["height"])

        def page_shown():
            shot = Screenshot(self.desktop, "game-login-page.png")
            return sum(1 for py in range(top + y, top + y + height, 4) for px in range(left + x, left + x + width, 4)
                       if golden(shot.pixel(px, py))) > 50
        self.assertTrue(wait_for(page_shown, 30), "the launcher did not show its login page")
        # A click gives the page the keyboard, Tab reaches the account field, Enter submits. Keys
        # sent while the window manager is still handing the focus over can be lost, so the whole
        # sequence is made again (the field's text replaced) until the game page is asked for.
        def submit():
            self.click(left + x + width // 2, top + y + 6)
            self.desktop.run("xdotool", "key", "Tab", "ctrl+a")
            self.desktop.run("xdotool", "type", "--delay", "30", "Player_7")
            self.desktop.run("xdotool", "key", "Return")
            return self.site.wait_for_request("GET /game?", timeout=15, after=seen)
        self.assertTrue(any(submit() is not None for _ in range(3)), "the game window did not open the game page")
        game = wait_for(lambda: (lambda ids: ids[0] if len(ids) == 1 else None)(self.titled_windows()), 30)
        self.assertIsNotNone(game, "no game window")
        return game

    def skin_picture(self, name):
        """A picture of the skin the client carries."""
        return Picture(os.path.join(self.home, NAME + "-skin", "config", name))

    def find_toggle(self, shot_name):
        """The account-bar toggle after the welcome line: its left edge, found by its picture."""
        toggle = self.skin_picture("login_d.png")
        top = int(self.config["global"]["loginDescY"]) - 1

        def toggle_at():
            shot = Screenshot(self.desktop, shot_name)
            for x in range(int(self.config["global"]["loginDescX"]), SCREEN[0] // 2):
                if all(close_to(shot.pixel(x + dx, top + dy), toggle.pixel(dx, dy)[:3], 8)
                       for dx, dy in ((toggle.width // 2, 1), (1, toggle.height // 2),
                                      (toggle.width // 2, toggle.height // 2))):
                    return x
            return None
        x = wait_for(toggle_at)
        self.assertIsNotNone(x, "no account-bar toggle after the welcome line")
        return x, top, toggle

    def open_account_bar(self, shot_prefix):
        """Clicks the account-bar toggle until the bar shows at (70, 30) of the maximised window;
        the screenshot that shows it, and the bar's picture. The toggle moves behind the welcome
        line when the login's answer brings the player's name, which may be painted just after
        the toggle was found: each try finds it again."""
        background = self.skin_picture("login_bg.png")

        def click_toggle():
            x, top, toggle = self.find_toggle(shot_prefix + "welcome.png")
            self.click(x + toggle.width // 2, top + toggle.height // 2)

        def bar_shown():
            shot = Screenshot(self.desktop, shot_prefix + "account-bar.png")
            return shot if close_to(shot.pixel(70 + 5, 30 + 5), background.pixel(5, 5)[:3], 8) else None
        shot = act_until(click_toggle, bar_shown)
        self.assertIsNotNone(shot, "the account bar did not show above the page")
        return shot, background

    def geometry(self, window):
        return self.desktop.window_geometry(window)

    def wait_geometry(self, window, expected, timeout=10.0):
        found = wait_for(lambda: self.geometry(window) == expected, timeout)
        self.assertTrue(found, f"geometry {self.geometry(window)}, expected {expected}")

    def click(self, x, y):
        self.desktop.run("xdotool", "mousemove", "--sync", str(x), str(y), "click", "1")

    def click_until(self, point, effect, what, timeout=10.0):
        """Clicks at `point`, or where `point()` finds it now, until `effect()` holds: a click can
        be lost while the window manager hands the focus over. Fails with `what` (or what
        `what()` says then) when the effect never comes; else its value."""
        result = act_until(lambda: self.click(*(point() if callable(point) else point)), effect, timeout)
        if not result:
            self.fail(what() if callable(what) else what)
        return result

    def until_done(self, action, done, what, timeout=10.0):
        """Gives an input that must not come twice (act_until_done) until `done()` holds; fails
        with `what` (or what `what()` says then) when it never does."""
        result = act_until_done(action, done, timeout)
        if not result:
            self.fail(what() if callable(what) else what)
        return result

    def question_box(self, caption=NAME):
        """The question titled `caption` on the screen now, else None. Only a dialog counts: the
        program's pop-up menus carry its name as their title too."""
        found = self.desktop.run("xdotool", "search", "--onlyvisible", "--name", f"^{caption}$", check=False)
        for window in found.stdout.split():
            if "_NET_WM_WINDOW_TYPE_DIALOG" in (self.desktop.window_property(window, "_NET_WM_WINDOW_TYPE") or ""):
                return window
        return None

    def asking_by_click(self, point, caption=NAME):
        """A function that returns the question `caption` on the screen, clicking at `point()`
        until it shows when none does."""
        def ask():
            return self.question_box(caption) or self.click_until(point, lambda: self.question_box(caption),
                                                                  f"no question {caption!r}")
        return ask

    def answer_question(self, ask, ok, answered, what):
        """Answers the question that `ask()` shows (and returns), with OK or with the default
        Cancel, until `answered()` holds. Cancel starts with the focus and Enter answers with the
        button that has it; Right takes the focus to OK and leaves it there when pressed again,
        so keys given again after one was lost cannot reach Cancel. A question that took Cancel
        for a lost Right is asked again. Fails with `what` (or what `what()` says then) when the
        answer never comes."""
        keys = ("Right", "Return") if ok else ("Return",)

        def answer():
            box = ask()
            for key in keys:
                self.desktop.press(box, key)
        if not act_until(answer, answered):
            self.fail(what() if callable(what) else what)

    def drag(self, start, end, steps=10):
        """Presses at `start`, moves to `end` in steps and releases there."""
        self.desktop.run("xdotool", "mousemove", "--sync", str(start[0]), str(start[1]))
        self.desktop.run("xdotool", "mousedown", "1")
        for i in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * i // steps
            y = start[1] + (end[1] - start[1]) * i // steps
            self.desktop.run("xdotool", "mousemove", "--sync", str(x), str(y))
        self.desktop.run("xdotool", "mouseup", "1")

    def free_band_point(self, window):
        """A point of the title band with no control on it in `window` (x, y, width, height): just
        before the welcome line, whose account-bar toggle follows the player's name."""
        return window[0] + int(self.config["global"]["loginDescX"]) - 20, window[1] + 14

    def centred_minimum(self):
        x, y, width, height = self.work_area
        return ((width - MINIMUM[0]) // 2 + x, (height - MINIMUM[1]) // 2 + y) + MINIMUM

    def restore_resize_move_and_maximise(self, game):
        """The sizing and display states every desktop must get right. Each drag starts from
        where the window is now, so a drag made again after a lost press ends at the same place."""
        work = self.work_area
        restored = self.centred_minimum()
        self.click_until(self.button_centre(10, work), lambda: self.geometry(game) == restored,
                         lambda: f"the restore button did not restore the window: geometry {self.geometry(game)}")
        Screenshot(self.desktop, self.shot_prefix + "restored.png")

        def drag_left_edge_to(x):
            g = self.geometry(game)
            self.drag((g[0] + 1, g[1] + 300), (x + 1, g[1] + 300))

        # The left edge: outwards it grows; inwards it stops at the minimum width.
        left, top, width, height = restored
        grown = (left - 100, top, width + 100, height)
        self.assertTrue(act_until(lambda: drag_left_edge_to(left - 100), lambda: self.geometry(game) == grown),
                        f"geometry {self.geometry(game)}, expected {grown}")
        self.assertTrue(act_until(lambda: drag_left_edge_to(left + 200),
                                  lambda: self.geometry(game)[2:] == (MINIMUM[0], height)),
                        f"stops at the minimum width: geometry {self.geometry(game)}")
        grown = self.geometry(game)

        # The free part of the title band moves it.
        moved = (grown[0] - 60, grown[1] + 40) + grown[2:]

        def drag_band():
            g = self.geometry(game)
            band = self.free_band_point(g)
            self.drag(band, (band[0] + moved[0] - g[0], band[1] + moved[1] - g[1]))
        self.assertTrue(act_until(drag_band, lambda: self.geometry(game) == moved),
                        f"geometry {self.geometry(game)}, expected {moved}")

        # A double click in the band maximises it again; it toggles, so it is given only while
        # the window is not maximised yet.
        def double_click_band():
            self.desktop.run("xdotool", "mousemove", "--sync", *map(str, self.free_band_point(self.geometry(game))))
            self.desktop.run("xdotool", "click", "--repeat", "2", "--delay", "80", "1")
        self.until_done(double_click_band, lambda: self.geometry(game) == work,
                        lambda: f"a double click in the band did not maximise: geometry {self.geometry(game)}")

    def close_with_the_question(self, client, game):
        """The close button asks; the default answer keeps the game, OK ends the program."""
        ask = self.asking_by_click(lambda: self.button_centre(5, self.geometry(game)))
        ask()
        Screenshot(self.desktop, self.shot_prefix + "close-question.png")
        self.answer_question(ask, False, lambda: self.question_box() is None, "the default answer left the question")
        self.assertIsNone(client.poll(), "the default answer keeps the game running")
        self.assertEqual(self.titled_windows(), [game])

        self.answer_question(ask, True, lambda: client.poll() is not None, "OK did not end the game")
        self.assertEqual(client.wait(20), 0)


class GameWindowUnderAWindowManager(GameWindowTest):
    shot_prefix = "game-wm-"

    def test_from_login_to_close(self):
        client = self.start()
        game = self.log_in()
        self.wait_geometry(game, self.work_area)

        # A taskbar entry with the configured title.
        self.assertIn(hex(int(game))[2:], self.desktop.root_property("_NET_CLIENT_LIST"))
        self.assertIn(f'"{self.title}"', self.desktop.window_property(game, "_NET_WM_NAME"))
        self.assertNotIn("SKIP_TASKBAR", self.desktop.window_property(game, "_NET_WM_STATE") or "")

        # The title band spans the width; the panel stays visible below the window.
        band_x, band_y = self.edge(2)[:2]
        row = self.edge(2)[3] - 2  # below the band's buttons and texts
        expected = self.sheet.pixel(band_x, band_y + row)[:3]

        def band_drawn():
            shot = Screenshot(self.desktop, self.shot_prefix + "maximised.png")
            return shot if all(close_to(shot.pixel(x, row), expected) for x in range(0, SCREEN[0], 8)) else None
        shot = wait_for(band_drawn)
        self.assertIsNotNone(shot, f"the title band does not span the width; see {self.shot_prefix}maximised.png")
        panel = shot.pixel(SCREEN[0] // 2, SCREEN[1] - PANEL_HEIGHT // 2)
        self.assertNotEqual(panel, shot.pixel(SCREEN[0] // 2, SCREEN[1] - PANEL_HEIGHT - 20), "the panel shows")

        self.restore_resize_move_and_maximise(game)

        # The minimise button minimises through the window manager; activated again from the
        # taskbar, the window comes back maximised.
        def state():
            return self.desktop.window_property(game, "WM_STATE") or ""
        self.click_until(self.button_centre(7, self.work_area), lambda: "Iconic" in state(),
                         "the window manager did not minimise the window")
        self.assertTrue(act_until(lambda: self.desktop.run("xdotool", "windowactivate", "--sync", game, check=False),
                                  lambda: "Normal" in state()), "the window did not come back from the taskbar")
        self.wait_geometry(game, self.work_area)

        self.close_with_the_question(client, game)

    def test_logout_starts_a_new_client_and_ends_this_one(self):
        client = self.start()
        before = set(processes_of(self.client_path))
        game = self.log_in()
        self.wait_geometry(game, self.work_area)
        # The page's login has run once the chat page is asked for: the welcome line has its
        # name and the logout address is known.
        self.assertIsNotNone(self.site.wait_for_request("GET /chat", timeout=30), "the login did not finish")

        # The bar lies at (70, 30) of the window; its logout button at (250, 10) of the bar.
        self.open_account_bar(self.shot_prefix)
        seen = len(self.site.requests())

        def logged_out():
            return client.poll() is not None or self.site.wait_for_request("GET /logout?gkey=", 0, seen)
        self.until_done(lambda: self.click(70 + 250 + 25, 30 + 10 + 12), logged_out,
                        "the logout button did not log out", timeout=20)
        self.assertEqual(client.wait(20), 0, "the game window ended")
        self.assertIsNotNone(self.site.wait_for_request("GET /logout?gkey=", after=seen),
                             "the operator did not hear of the logout")
        self.assertIsNotNone(self.site.wait_for_request("GET /login", timeout=30, after=seen),
                             "the new client's launcher loaded its page")
        started = wait_for(lambda: set(processes_of(self.client_path)) - before - {client.pid})
        self.assertTrue(started, "no new client process")
        for pid in started:
            os.kill(pid, 15)
        wait_for(lambda: not (set(processes_of(self.client_path)) & started))


class GameWindowWithoutAWindowManager(GameWindowTest):
    """Without a window manager the work area is the screen; GDK runs the sizing loop itself."""
    with_window_manager = False
    shot_prefix = "game-nowm-"

    def test_covers_the_screen_and_sizes_by_its_frame(self):
        client = self.start()
        game = self.log_in()
        self.wait_geometry(game, self.work_area)
        self.restore_resize_move_and_maximise(game)
        self.close_with_the_question(client, game)


if __name__ == "__main__":
    unittest.main()
