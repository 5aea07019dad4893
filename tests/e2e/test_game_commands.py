"""The game window's commands on a real desktop (openbox with trayer's panel) against
demo-operator: the boss key hides the window behind an icon in the panel's tray, whose left click
brings it back and whose right-button menu ends the game after the close question; the settings
menu opens below its button and reloads the page, cleans the browser cache after its question
and switches full screen, as F11 does. Without a window manager, leaving full screen for the
restored state lays the window out for its restored size again."""
import os
import subprocess
import tempfile
import unittest

from desktop import act_until, artifacts_dir, stop_process, wait_for

from test_game_window import NAME, SCREEN, GameWindowTest, Screenshot, close_to

EMBLEM = "GET /game/emblem.svg"  # the game page's picture, which the browser may keep


def viewable(desktop, window):
    return "IsViewable" in desktop.run("xwininfo", "-id", window, check=False).stdout


class GameCommandsTest(GameWindowTest):
    """The client with folders of its own, and the desktop's view of its icon, menus and questions."""

    def start(self):
        """The client in a folder of its own, with cache and data folders of its own; stopped at
        the end of the test if still running."""
        run_dir = tempfile.mkdtemp(dir=self.home)
        self.cache_home = tempfile.mkdtemp(dir=self.home)
        env = self.desktop.env(HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                               XDG_CACHE_HOME=self.cache_home, XDG_DATA_HOME=os.path.join(run_dir, "data"))
        self.requests_before = len(self.site.requests())
        client = subprocess.Popen([self.client_path], cwd=run_dir, env=env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        self.addCleanup(stop_process, client)
        return client

    def cached_files(self):
        """The files of the records in WebKit's disk cache of the client."""
        records = os.path.join(self.cache_home, NAME, "WebKitCache")
        found = []
        for root, _, files in os.walk(records):
            if os.sep + "Records" + os.sep in root + os.sep:
                found += [os.path.join(root, f) for f in files]
        return found

    def icon(self):
        """The tray icon's window (its title is the icon's tip) while the tray shows it, else None."""
        tip = self.config["global"]["notityTitle"]
        found = self.desktop.run("xdotool", "search", "--name", f"^{tip}$", check=False).stdout.split()
        shown = [w for w in found if viewable(self.desktop, w)]
        return shown[0] if shown else None

    def popup_menu(self):
        """Geometry (x, y, width, height) of the client's open popup menu, else None."""
        found = self.desktop.run("xdotool", "search", "--onlyvisible", "--class", NAME, check=False).stdout.split()
        for window in found:
            if "_NET_WM_WINDOW_TYPE_POPUP_MENU" in (self.desktop.window_property(window, "_NET_WM_WINDOW_TYPE") or ""):
                return self.desktop.window_geometry(window)
        return None

    def open_settings_menu(self):
        """The settings menu's geometry; its button is clicked until it opens, unless it is open."""
        return self.popup_menu() or self.click_until(self.button_centre(11, self.work_area), self.popup_menu,
                                                     "the settings menu did not open")

    def choose(self, item, effect, what):
        """Clicks item `item` (from 1) of the settings menu, opening the menu where it is not
        open, until `effect()` holds; fails with `what` when it never does. The menu's items are
        of one height. The effect's value."""
        count = sum(1 for section in self.config.sections() if section.startswith("menu"))

        def click_item():
            x, y, width, height = self.open_settings_menu()
            self.click(x + width // 2, y + height * (2 * item - 1) // (2 * count))
        result = act_until(click_item, effect)
        if not result:
            self.fail(what)
        return result

    def hide_with_f9(self, game):
        """Hides the game window with the boss key; the tray icon's window."""
        self.until_done(lambda: self.desktop.press(game, "F9"), lambda: not viewable(self.desktop, game),
                        "F9 did not hide the game window")
        icon = wait_for(self.icon)
        self.assertIsNotNone(icon, "no icon in the tray")
        return icon

    def button_drawn(self, kind, window):
        """Whether the title-bar button of `kind` shows its picture where `window` has it."""
        x, y = self.button_centre(kind, window)
        left, top, width, height = self.button(kind)[2]
        expected = self.sheet.pixel(left + width // 2, top + height // 2)[:3]
        return close_to(Screenshot(self.desktop, self.shot_prefix + "buttons.png").pixel(x, y), expected, 8)


class GameCommands(GameCommandsTest):
    shot_prefix = "game-commands-"

    def test_boss_key_hides_behind_the_tray_icon_whose_menu_ends_the_game(self):
        client = self.start()
        game = self.log_in()
        self.wait_geometry(game, self.work_area)
        self.assertIsNone(self.icon())

        icon = self.hide_with_f9(game)
        x, y, width, height = self.desktop.window_geometry(icon)
        self.assertGreaterEqual(y, SCREEN[1] - 40, "the icon is in the panel")
        self.desktop.screenshot(os.path.join(artifacts_dir(), self.shot_prefix + "tray.png"))

        # A left click brings the window back where it was; the icon stays.
        self.click_until((x + width // 2, y + height // 2), lambda: viewable(self.desktop, game),
                         "the window did not come back")
        self.wait_geometry(game, self.work_area)
        self.assertEqual(self.icon(), icon)

        # Hidden again, the right button's menu offers the close, which asks; OK ends the game. A
        # question answered Cancel brings the window back without its icon: it is hidden again.
        def ask():
            box = self.question_box()
            if box:
                return box
            x, y, width, height = self.desktop.window_geometry(self.hide_with_f9(game))
            centre = (str(x + width // 2), str(y + height // 2))
            menu = self.until_done(lambda: self.desktop.run("xdotool", "mousemove", "--sync", *centre, "click", "3"),
                                   self.popup_menu, "no menu on the icon")
            return self.until_done(lambda: self.click(menu[0] + menu[2] // 2, menu[1] + menu[3] // 2),
                                   self.question_box, "the icon's menu item did not ask")
        ask()
        self.assertTrue(wait_for(lambda: self.icon() is None), "the icon stayed after its menu")
        self.answer_question(ask, True, lambda: client.poll() is not None, "OK did not end the game")
        self.assertEqual(client.wait(20), 0)

    def test_settings_menu_refresh_cache_cleaning_and_full_screen(self):
        self.start()
        game = self.log_in()
        self.wait_geometry(game, self.work_area)
        self.assertIsNotNone(self.site.wait_for_request(EMBLEM + " 200", after=self.requests_before))
        self.assertTrue(wait_for(self.cached_files), "nothing in the browser cache")

        # Below the settings button, one pixel apart.
        x, y, picture = self.button(11)
        menu = self.open_settings_menu()
        self.assertEqual(menu[:2], (self.work_area[0] + self.work_area[2] + x, self.work_area[1] + y + picture[3] + 1))
        self.desktop.screenshot(os.path.join(artifacts_dir(), self.shot_prefix + "settings-menu.png"))

        # Refresh loads the game page again; its picture comes from the cache, checked at most.
        seen = len(self.site.requests())
        self.choose(1, lambda: self.site.wait_for_request("GET /game?", 0, seen), "refresh did not reload the page")
        self.assertIsNotNone(self.site.wait_for_request(EMBLEM + " 304", after=seen))
        self.assertIsNone(self.site.wait_for_request(EMBLEM + " 200", timeout=0, after=seen))

        # Cleaning asks; OK empties the cache, and the next load fetches the picture again.
        caption = self.config["global"]["clearFlashTitle"]
        self.answer_question(
            lambda: self.question_box(caption) or self.choose(2, lambda: self.question_box(caption),
                                                              f"no question {caption!r}"),
            True, lambda: not self.cached_files(), lambda: f"left in the cache: {self.cached_files()}")
        seen = len(self.site.requests())
        self.choose(1, lambda: self.site.wait_for_request("GET /game?", 0, seen), "refresh did not reload the page")
        self.assertIsNotNone(self.site.wait_for_request(EMBLEM + " 200", after=seen), "the picture was not fetched")

        # F11 enters full screen, where the page covers the screen, panel and title band included;
        # F11 leaves it again. It toggles: it is pressed again only while the window is not there.
        self.until_done(lambda: self.desktop.press(game, "F11"), lambda: self.geometry(game) == (0, 0) + SCREEN,
                        lambda: f"F11 did not enter full screen: geometry {self.geometry(game)}")

        def page_covers_the_screen():
            # The page's dark blue sky in each corner: neither the band nor the panel nor black.
            shot = Screenshot(self.desktop, self.shot_prefix + "full-screen.png")
            corners = [shot.pixel(x, y) for x in (100, SCREEN[0] - 100) for y in (2, SCREEN[1] - 3)]
            return all(blue > red + 10 for red, _, blue in corners)
        self.assertTrue(wait_for(page_covers_the_screen),
                        f"the page does not cover the screen; see {self.shot_prefix}full-screen.png")
        self.until_done(lambda: self.desktop.press(game, "F11"), lambda: self.geometry(game) == self.work_area,
                        lambda: f"F11 did not leave full screen: geometry {self.geometry(game)}")


class FullScreenWithoutAWindowManager(GameCommandsTest):
    """Without a window manager full screen is the window's own rectangle over the screen."""
    with_window_manager = False
    shot_prefix = "game-commands-nowm-"

    def test_leaving_full_screen_for_the_restored_state_lays_the_window_out_again(self):
        client = self.start()
        game = self.log_in()
        self.wait_geometry(game, self.work_area)
        restored = self.centred_minimum()
        self.click_until(self.button_centre(10, self.work_area), lambda: self.geometry(game) == restored,
                         lambda: f"the restore button did not restore the window: geometry {self.geometry(game)}")

        self.until_done(lambda: self.desktop.press(game, "F11"), lambda: self.geometry(game) == (0, 0) + SCREEN,
                        lambda: f"F11 did not enter full screen: geometry {self.geometry(game)}")
        self.until_done(lambda: self.desktop.press(game, "F11"), lambda: self.geometry(game) == restored,
                        lambda: f"F11 did not leave full screen: geometry {self.geometry(game)}")
        self.assertTrue(wait_for(lambda: self.button_drawn(5, restored)),
                        f"no close button in the restored window; see {self.shot_prefix}buttons.png")
        self.answer_question(self.asking_by_click(self.button_centre(5, restored)), True,
                             lambda: client.poll() is not None, "OK did not end the game")
        self.assertEqual(client.wait(20), 0)


if __name__ == "__main__":
    unittest.main()
