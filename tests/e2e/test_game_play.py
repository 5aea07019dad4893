"""Playing in the branded client's game window on a real desktop: a client whose skin opens the
game window straight on a page of the test's own server (`firstUrl`), a page that reports what it
sees (its focus, keys, full screen, pointer lock) back to that server.

Under openbox with trayer's panel: the page gets its keys without a click, also after clicks on
the title band and its buttons and after the return from the tray; the page's own full screen
covers the screen, Escape or the page's own exit returns to the state before, and pointer lock
works in it; a killed web process leaves the program's error page, whose click (or the refresh
command) brings the game page back. Without a window manager the first keys reach the page too."""
import configparser
import os
import signal
import sys
import tempfile
import unittest

from desktop import Desktop, Panel, WindowManager, need, wait_for, web_processes
from page_site import PageSite

from demo_operator import branded_client
from test_game_commands import GameCommandsTest, viewable
from test_game_window import NAME, PANEL_HEIGHT, SCREEN, Picture, Screenshot, close_to

PAGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "play_pages", "play.html")
PAGE_COLOUR = (0x2a, 0x60, 0x40)   # the play page's background
ERROR_COLOUR = (0x20, 0x24, 0x2c)  # the background of the client's error page
# The keys a game is played with, as xdotool names them and as the page's keydown sees them.
GAME_KEYS = {"Left": "ArrowLeft", "Right": "ArrowRight", "Up": "ArrowUp", "Down": "ArrowDown",
             "space": "Space", "w": "KeyW", "a": "KeyA", "s": "KeyS", "d": "KeyD"}


class PlayServer(PageSite):
    """The play page at /play on a free port of 127.0.0.1, and its reports (/report?event=...)."""

    def __init__(self):
        super().__init__(os.path.dirname(PAGE), routes={"/play": os.path.basename(PAGE)})

    def latest(self):
        """The page's newest report: the last one of the newest load, by the page's own count
        (fetches may arrive out of order)."""
        reports = self.reports()
        if not reports:
            return None
        load = reports[-1]["load"]
        return max((r for r in reports if r["load"] == load), key=lambda r: int(r["n"]))


class GamePlayTest(GameCommandsTest):
    """A desktop, the play server and a client whose game window opens on the play page."""

    @classmethod
    def setUpClass(cls):
        need("Xvfb", "xdotool", "xwd", "convert", "xprop", "xwininfo")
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
        cls.site = PlayServer()
        cls.addClassCleanup(cls.site.close)
        cls.client_path = branded_client(cls.home, cls.site.base, NAME,
                                         global_keys={"firstUrl": cls.site.base + "/play"})
        skin = os.path.join(cls.home, NAME + "-skin", "config")
        cls.config = configparser.ConfigParser(interpolation=None, strict=False)
        with open(os.path.join(skin, "cg.txt"), encoding="gbk") as f:
            cls.config.read_string(f.read())
        cls.title = cls.config["global"]["title"]
        cls.sheet = Picture(os.path.join(skin, "style.png"))

    def open_game(self):
        """Starts the client; its game window once it covers the work area with the page running."""
        reports = len(self.site.reports())
        client = self.start()
        game = wait_for(lambda: (lambda ids: ids[0] if len(ids) == 1 else None)(self.titled_windows()), 30)
        self.assertIsNotNone(game, "no game window")
        self.assertIsNotNone(self.site.wait_for_request("GET /play ", timeout=30, after=self.requests_before),
                             "the game page was not asked for")
        self.assertIsNotNone(self.site.wait_for_report(lambda r: r["event"] == "load", timeout=30, after=reports),
                             "the game page did not run")
        self.wait_geometry(game, self.work_area)
        return client, game

    def page_has_focus(self, timeout=20.0):
        self.assertTrue(wait_for(lambda: (self.site.latest() or {}).get("focus") == "1", timeout),
                        f"the page has no focus; its last report: {self.site.latest()}")

    def keys_reach_the_page(self, when):
        """Types the game keys, with no click, once the page reports its focus; every key must
        reach the page. Keys lost while the window manager hands the focus over are typed again."""
        self.page_has_focus()
        missing = dict(GAME_KEYS)
        for attempt in range(3):
            seen = len(self.site.reports())
            self.desktop.run("xdotool", "key", "--delay", "40", *missing)

            def arrived():
                codes = {r.get("code") for r in self.site.reports()[seen:] if r["event"] == "key"}
                return all(code in codes for code in missing.values())
            if wait_for(arrived, 5 if attempt < 2 else 10):
                return
            codes = {r.get("code") for r in self.site.reports()[seen:] if r["event"] == "key"}
            missing = {k: c for k, c in missing.items() if c not in codes}
            events = [r["event"] + ("=" + r["code"] if "code" in r else "") for r in self.site.reports()[seen:]]
            print(f"{self.id()}: {when}: typed again {list(missing)}; the page saw {events}", file=sys.stderr)
        self.fail(f"{when}: keys that did not reach the page: {list(missing.values())}; "
                  f"its last report: {self.site.latest()}")

    def page_point(self, window, fx, fy):
        """The point at fractions (fx, fy) of `window` (x, y, width, height)."""
        return window[0] + int(window[2] * fx), window[1] + int(window[3] * fy)


class GamePlay(GamePlayTest):
    shot_prefix = "game-play-"

    def test_keys_reach_the_page_without_a_click(self):
        _, game = self.open_game()
        self.keys_reach_the_page("first keys")

        self.click(*self.free_band_point(self.work_area))
        self.keys_reach_the_page("after a click on the title band")

        restored = self.centred_minimum()
        self.click_until(self.button_centre(10, self.work_area), lambda: self.geometry(game) == restored,
                         "the restore button did not restore the window")
        self.keys_reach_the_page("after the restore button")
        self.click_until(self.button_centre(6, restored), lambda: self.geometry(game) == self.work_area,
                         "the maximise button did not maximise the window")
        self.keys_reach_the_page("after the maximise button")

        # Hidden behind the tray icon by the boss key and shown again by the icon.
        self.until_done(lambda: self.desktop.run("xdotool", "key", "F9"), lambda: not viewable(self.desktop, game),
                        "F9 did not hide the game window")
        icon = wait_for(self.icon)
        self.assertIsNotNone(icon, "no icon in the tray")
        x, y, width, height = self.desktop.window_geometry(icon)
        self.click_until((x + width // 2, y + height // 2), lambda: viewable(self.desktop, game),
                         "the tray icon did not bring the window back")
        self.wait_geometry(game, self.work_area)
        self.keys_reach_the_page("after the return from the tray")

    def enter_page_full_screen(self, game, window):
        """Clicks the page's full-screen button in the game window at `window` (x, y, width,
        height); waits for the window to cover the screen and for the page to see its size."""
        seen = len(self.site.reports())
        self.click_until(self.page_point(window, 0.32, 0.55),
                         lambda: self.site.wait_for_report(lambda r: r.get("id") == "full", 0, seen),
                         "the page's full-screen button was not clicked")
        self.wait_geometry(game, (0, 0) + SCREEN)
        screen = (str(SCREEN[0]), str(SCREEN[1]))
        self.assertIsNotNone(
            self.site.wait_for_report(lambda r: r["full"] == "1" and (r["w"], r["h"]) == screen, after=seen),
            f"the page does not fill the screen; its last report: {self.site.latest()}")

    def leave_page_full_screen(self, game, key, back_to):
        """Presses `key` in the page's full screen; the window returns to `back_to`."""
        seen = len(self.site.reports())
        self.page_has_focus()
        self.until_done(lambda: self.desktop.run("xdotool", "key", key), lambda: self.geometry(game) == back_to,
                        lambda: f"{key}: the window did not return to {back_to}: geometry {self.geometry(game)}")
        self.assertIsNotNone(self.site.wait_for_report(lambda r: r["event"] == "fullscreen" and r["full"] == "0",
                                                       after=seen), f"{key}: the page stayed in its full screen")

    def test_the_page_full_screen_covers_the_screen_and_returns(self):
        _, game = self.open_game()
        self.page_has_focus()

        # The page's button: the window covers the screen (the panel too) with the page.
        self.enter_page_full_screen(game, self.work_area)
        self.assertIn("_NET_WM_STATE_FULLSCREEN", self.desktop.window_property(game, "_NET_WM_STATE") or "")

        def page_covers_the_screen():
            shot = Screenshot(self.desktop, self.shot_prefix + "page-full-screen.png")
            corners = [shot.pixel(x, y) for x in (2, SCREEN[0] - 3) for y in (2, SCREEN[1] - 3)]
            return all(close_to(c, PAGE_COLOUR, 8) for c in corners)
        self.assertTrue(wait_for(page_covers_the_screen),
                        f"the page does not cover the screen; see {self.shot_prefix}page-full-screen.png")

        # Escape returns to the work area, where the keys go on reaching the page.
        self.leave_page_full_screen(game, "Escape", self.work_area)
        self.keys_reach_the_page("after the page's full screen")

        # Again, with the pointer locked in it; the page's own exit returns.
        self.enter_page_full_screen(game, self.work_area)
        seen = len(self.site.reports())
        self.click_until(self.page_point((0, 0) + SCREEN, 0.67, 0.5),
                         lambda: self.site.wait_for_report(lambda r: r.get("id") == "lock", 0, seen),
                         "the page's pointer-lock button was not clicked")
        locked = self.site.wait_for_report(lambda r: r["event"].startswith("pointerlock"), after=seen)
        self.assertEqual((locked or {}).get("event"), "pointerlock", f"no pointer lock: {locked}")
        self.assertEqual(locked["lock"], "1")
        self.leave_page_full_screen(game, "x", self.work_area)

        # From the restored window the page's full screen returns to the restored window.
        restored = self.centred_minimum()
        self.click_until(self.button_centre(10, self.work_area), lambda: self.geometry(game) == restored,
                         "the restore button did not restore the window")
        self.enter_page_full_screen(game, restored)
        self.leave_page_full_screen(game, "Escape", restored)

    def test_a_killed_web_process_leaves_an_error_page_that_loads_the_game_again(self):
        client, game = self.open_game()
        self.keys_reach_the_page("first keys")
        page_area = self.page_point(self.work_area, 0.05, 0.5)  # the background of either page

        for recovery in ("click", "refresh command"):
            with self.subTest(recovery=recovery):
                killed = web_processes(client.pid)
                self.assertTrue(killed, "no web process below the client")
                for pid in killed:
                    os.kill(pid, signal.SIGKILL)
                shot_name = f"{self.shot_prefix}page-ended-{recovery.split()[0]}.png"

                def error_page_shown():
                    return close_to(Screenshot(self.desktop, shot_name).pixel(*page_area), ERROR_COLOUR, 6)
                self.assertTrue(wait_for(error_page_shown, 30), f"no error page; see {shot_name}")
                self.assertIsNone(client.poll(), "the client ended with its web process")
                self.assertTrue(viewable(self.desktop, game), "the game window went")
                self.assertEqual(self.titled_windows(), [game])

                seen, reports = len(self.site.requests()), len(self.site.reports())
                if recovery == "click":
                    self.click_until(page_area, lambda: self.site.wait_for_request("GET /play ", 0, seen),
                                     "a click on the error page did not load the game page")
                else:
                    self.choose(1, lambda: self.site.wait_for_request("GET /play ", 0, seen),
                                "the refresh command did not load the game page")
                self.assertIsNotNone(self.site.wait_for_report(lambda r: r["event"] == "load", after=reports),
                                     "the game page did not run again")
                self.keys_reach_the_page(f"after the {recovery} on the error page")


class GamePlayWithoutAWindowManager(GamePlayTest):
    """Without a window manager nobody hands the focus over: the client takes it itself."""
    with_window_manager = False
    shot_prefix = "game-play-nowm-"

    def test_keys_reach_the_page_without_a_click(self):
        _, game = self.open_game()
        self.keys_reach_the_page("first keys")
        self.click(*self.free_band_point(self.work_area))
        self.keys_reach_the_page("after a click on the title band")


if __name__ == "__main__":
    unittest.main()
