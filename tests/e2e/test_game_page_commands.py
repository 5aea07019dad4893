"""The game page's commands on a real desktop (openbox with trayer's panel) against demo-operator.
The page's login asks the account service twice, with valid signatures; the account bar then
lists the three servers with the current one chosen, and its change-server button loads the
server chosen instead. The page's title command changes the painted title, restart starts a new
client and ends this one, close ends it with exit code 0. While the account service takes 5 s
over each answer, the game window repaints and moves."""
import os
import unittest

from desktop import act_until, wait_for

from test_game_window import GameWindowTest, Screenshot, close_to, processes_of

ACCOUNT = "GET /api/account?"
CHAT = "GET /chat?"  # the chat window's page: requested as the login's last step
# The game page's command buttons, left to right: title suffix, customer-service link, restart,
# close. Each is 88 x 32 pixels, 8 apart, 16 from the page's left and bottom edges.
TITLE, SERVICE_LINK, RESTART, CLOSE = range(4)


class PageCommandsTest(GameWindowTest):
    shot_prefix = "page-commands-"

    def account_lines(self, prefix):
        return [line for line in self.site.requests()[self.requests_before:] if line.startswith(prefix)]

    def wait_for_login(self):
        """Waits until the login has asked both questions and made the chat window."""
        self.assertIsNotNone(self.site.wait_for_request(CHAT, timeout=40, after=self.requests_before),
                             "the login did not end with the chat window's page")

    def click_page_button(self, game, index):
        """Clicks a command button of the game page in the maximised window."""
        left, top, _, height = self.geometry(game)
        self.click(left + 16 + index * 96 + 44, top + height - 16 - 16)

    def server_list_box(self, shot, background):
        """The centre of the server list box: the part of the bar below its server field that the
        bar's own picture does not show, left of its buttons."""
        width = min(background.width, 240)
        rows = [y for y in range(background.height // 2, background.height)
                if any(not close_to(shot.pixel(70 + x, 30 + y), background.pixel(x, y)[:3], 24) for x in range(width))]
        self.assertTrue(rows, "no server list box in the account bar")
        top, bottom = rows[0], rows[-1]
        columns = [x for x in range(width)
                   if not close_to(shot.pixel(70 + x, 30 + (top + bottom) // 2),
                                   background.pixel(x, (top + bottom) // 2)[:3], 24)]
        return 70 + (columns[0] + columns[-1]) // 2, 30 + (top + bottom) // 2


class PageCommands(PageCommandsTest):
    def test_login_fills_the_account_bar_and_the_commands_act(self):
        client = self.start()
        before = set(processes_of(self.client_path))
        game = self.log_in()
        self.wait_geometry(game, self.work_area)
        self.wait_for_login()

        # Both questions, in order, each signed as the service expects.
        signs = self.account_lines("SIGN ")
        self.assertEqual([line.split()[1:3] for line in signs], [["ok", "type=4"], ["ok", "type=1,2,3,4,5"]])
        asked = self.account_lines(ACCOUNT)
        self.assertEqual(len(asked), 2)
        self.assertIn("&type=4&sign=", asked[0])
        self.assertIn("&type=1,2,3,4,5&sign=", asked[1])
        self.assertTrue(all(line.endswith(" 200") for line in asked))

        # The list holds the three servers with the current one (the first) chosen: two steps
        # down from it is the third, whose page the change-server button loads.
        # Each key is pressed until the list shows its effect (the row under the cursor, the list
        # closed), and only while it does not, so a lost key is told from a wrong row.
        shot, background = self.open_account_bar(self.shot_prefix)
        box = self.server_list_box(shot, background)
        self.until_done(lambda: self.click(*box), lambda: self.dropped_list(client),
                        "the server list did not drop down")
        Screenshot(self.desktop, self.shot_prefix + "servers.png")
        self.assertEqual(wait_for(lambda: self.cursor_row(client) == 0), True,
                         f"the current server is not the chosen row: row {self.cursor_row(client)}")
        for row in (1, 2):
            self.until_done(lambda: self.desktop.run("xdotool", "key", "Down"), lambda: self.cursor_row(client) == row,
                            lambda: f"Down did not move the cursor to row {row}: row {self.cursor_row(client)}")
        self.until_done(lambda: self.desktop.run("xdotool", "key", "Return"), lambda: not self.dropped_list(client),
                        "Return did not close the server list")
        change = self.skin_picture("change_server_d.png")
        seen = len(self.site.requests())
        self.until_done(lambda: self.click(70 + 240 + change.width // 2, 30 + 34 + change.height // 2),
                        lambda: self.site.wait_for_request("GET /game?server=3&platform=demo&gkey=Player_7 ", 0, seen),
                        "the change-server button did not load the third server")

        # The title command paints title-text in the band; the taskbar keeps the title.
        title_x, title_y = int(self.config["global"]["titlex"]), int(self.config["global"]["titley"])
        end = int(self.config["global"]["loginDescX"]) - 4
        band = Screenshot(self.desktop, self.shot_prefix + "title-before.png")

        def title_changed():
            shot = Screenshot(self.desktop, self.shot_prefix + "title-after.png")
            return any(shot.pixel(x, y) != band.pixel(x, y) for x in range(title_x, end) for y in range(title_y, title_y + 14))
        self.assertTrue(act_until(lambda: self.click_page_button(game, TITLE), title_changed),
                        "the painted title did not change")
        self.assertIn(f'"{self.title}"', self.desktop.window_property(game, "_NET_WM_NAME"))

        # Restart: a new client starts and this one ends. It is clicked again only while this one runs.
        self.until_done(lambda: self.click_page_button(game, RESTART), lambda: client.poll() is not None,
                        "the restart command did not end the client", timeout=20)
        self.assertEqual(client.wait(20), 0)
        started = wait_for(lambda: set(processes_of(self.client_path)) - before - {client.pid})
        self.assertTrue(started, "no new client process")
        for pid in started:
            os.kill(pid, 15)
        wait_for(lambda: not (set(processes_of(self.client_path)) & started))

    def test_close_ends_the_program_with_exit_code_0(self):
        client = self.start()
        game = self.log_in()
        self.wait_geometry(game, self.work_area)
        self.wait_for_login()
        self.until_done(lambda: self.click_page_button(game, CLOSE), lambda: client.poll() is not None,
                        "the close command did not end the client", timeout=20)
        self.assertEqual(client.wait(20), 0)
        self.assertEqual(self.titled_windows(), [])

    def dropped_list(self, client):
        """Geometry (x, y, width, height) of the client's drop-down list on the screen, else None."""
        for window in self.desktop.run("xdotool", "search", "--onlyvisible", "--pid", str(client.pid),
                                       check=False).stdout.split():
            kind = self.desktop.window_property(window, "_NET_WM_WINDOW_TYPE") or ""
            if "COMBO" in kind or "POPUP_MENU" in kind or "DROPDOWN" in kind:
                return self.desktop.window_geometry(window)
        return None

    def cursor_row(self, client, rows=3):
        """Which of the dropped list's `rows` rows (of one height, inside a frame) shows as the
        chosen one, its colour apart from the others', else None."""
        geometry = self.dropped_list(client)
        if geometry is None:
            return None
        x, y, width, height = geometry
        shot = Screenshot(self.desktop, self.shot_prefix + "server-list.png")
        inset = 3
        step = (height - 2 * inset) / rows
        means = []
        for row in range(rows):
            top, bottom = y + inset + int(row * step) + 2, y + inset + int((row + 1) * step) - 2
            pixels = [shot.pixel(px, py) for py in range(top, bottom, 2)
                      for px in range(x + inset, x + width - inset, 4)]
            means.append([sum(p[i] for p in pixels) / max(1, len(pixels)) for i in range(3)])

        def apart(a, b):
            return sum(abs(p - q) for p, q in zip(a, b))
        for row in range(rows):
            others = [m for r, m in enumerate(means) if r != row]
            if all(apart(means[row], m) > 60 for m in others) and all(apart(others[0], m) < 30 for m in others):
                return row
        return None


class SlowAccountService(PageCommandsTest):
    """The account service answers each question after 5 s."""
    operator_args = ("--account-delay-ms", "5000")
    shot_prefix = "page-commands-slow-"

    def test_the_window_repaints_and_moves_while_the_service_answers(self):
        self.start()
        game = self.log_in()
        self.wait_geometry(game, self.work_area)
        self.assertIsNotNone(self.site.wait_for_request("SIGN ok type=4", timeout=30, after=self.requests_before))

        def answered():
            return bool(self.account_lines(ACCOUNT))

        # Restored, then moved by its title band, and painted at its new place, all before the
        # first answer.
        restored = self.centred_minimum()
        self.click_until(self.button_centre(10, self.work_area), lambda: self.geometry(game) == restored,
                         lambda: f"the restore button did not restore the window: geometry {self.geometry(game)}",
                         timeout=4)
        self.assertFalse(answered())
        moved = (restored[0] - 60, restored[1] + 40) + restored[2:]

        def drag_band():
            g = self.geometry(game)
            band = self.free_band_point(g)
            self.drag(band, (band[0] + moved[0] - g[0], band[1] + moved[1] - g[1]))
        self.assertTrue(act_until(drag_band, lambda: self.geometry(game) == moved, 4),
                        f"geometry {self.geometry(game)}, expected {moved}")
        band_x, band_y = self.edge(2)[:2]
        row = self.edge(2)[3] - 2
        expected = self.sheet.pixel(band_x, band_y + row)[:3]
        painted = wait_for(lambda: (lambda s: all(close_to(s.pixel(x, moved[1] + row), expected)
                                                  for x in range(moved[0] + 100, moved[0] + moved[2] - 200, 16)))(
            Screenshot(self.desktop, self.shot_prefix + "moved.png")), timeout=4)
        self.assertTrue(painted, "the title band was not painted at the new place")
        self.assertFalse(answered(), "the service answered before the window had moved: no proof of a free window")

        self.wait_for_login()
        self.assertEqual(len(self.account_lines(ACCOUNT)), 2)


if __name__ == "__main__":
    unittest.main()
