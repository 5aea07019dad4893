"""Desktop services on the real desktop, through desktop-services-demo: popup menus, the
notification-area icon in trayer's tray under openbox, and the cleaning of the browser cache
against a page of our own HTTP server."""
import http.server
import os
import queue
import struct
import subprocess
import tempfile
import threading
import time
import unittest
import zlib

from desktop import (Desktop, Panel, WindowManager, act_until, act_until_done, artifacts_dir, need, stop_process,
                     wait_for)

DEMO = os.environ["MC_DESKTOP_SERVICES_DEMO"]
PROGRAM_NAME = os.path.basename(DEMO)

SCREEN = (1280, 800)
PANEL_HEIGHT = 40


class Program:
    """desktop-services-demo, fed commands on its input; its output lines can be waited for."""

    def __init__(self, env):
        self.process = subprocess.Popen([DEMO], env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True)
        self.lines = queue.Queue()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(line.rstrip("\n"))

    def command(self, text):
        self.process.stdin.write(text + "\n")
        self.process.stdin.flush()

    def line(self, prefix, timeout=20.0):
        """The next line that starts with `prefix`; other lines on the way are skipped."""
        deadline = time.monotonic() + timeout
        seen = []
        while time.monotonic() < deadline:
            try:
                line = self.lines.get(timeout=max(0.0, deadline - time.monotonic()))
            except queue.Empty:
                break
            if line.startswith(prefix):
                return line
            seen.append(line)
        raise AssertionError(f"no line starting {prefix!r}; saw {seen}")

    def take(self, prefix):
        """The next line that starts with `prefix` if it has come, else None; other lines on the
        way are skipped, as line() does."""
        while True:
            try:
                line = self.lines.get_nowait()
            except queue.Empty:
                return None
            if line.startswith(prefix):
                return line

    def ask(self, command, prefix):
        self.command(command)
        return self.line(prefix)

    def close(self):
        if self.process.poll() is None:
            try:
                self.command("quit")
                self.process.wait(10)
            except (BrokenPipeError, subprocess.TimeoutExpired):
                pass
        stop_process(self.process)
        self.process.stdin.close()
        self.process.stdout.close()
        self.reader.join(5)


def viewable(desktop, window):
    out = desktop.run("xwininfo", "-id", window, check=False).stdout
    return "IsViewable" in out


def icon_window(desktop):
    """The tray icon's window (its title is the icon's tip) while a tray shows it, else None."""
    found = desktop.run("xdotool", "search", "--name", "^mc-tray-icon$", check=False).stdout.split()
    shown = [w for w in found if viewable(desktop, w)]
    return shown[0] if shown else None


def popup_menu(desktop):
    """Geometry (x, y, width, height) of the program's open popup menu, else None."""
    found = desktop.run("xdotool", "search", "--onlyvisible", "--class", PROGRAM_NAME, check=False).stdout.split()
    for window in found:
        kind = desktop.window_property(window, "_NET_WM_WINDOW_TYPE") or ""
        if "_NET_WM_WINDOW_TYPE_POPUP_MENU" in kind:
            return desktop.window_geometry(window)
    return None


def centre(geometry):
    x, y, width, height = geometry
    return x + width // 2, y + height // 2


class TrayAndMenus(unittest.TestCase):
    def test_menus_at_a_point_and_the_tray_icon_in_a_panel(self):
        need("Xvfb", "xdotool", "xwininfo", "openbox", "trayer")
        with Desktop(*SCREEN) as desktop, WindowManager(desktop), tempfile.TemporaryDirectory() as home:
            demo = Program(desktop.env(HOME=home))
            try:
                self.assertIsNotNone(desktop.find_window("mc-services"))
                self.no_tray_yet(desktop, demo)
                self.menus_at_a_point(desktop, demo)
                with Panel(desktop, PANEL_HEIGHT):
                    self.icon_in_the_panel(desktop, demo)
            finally:
                demo.close()

    def no_tray_yet(self, desktop, demo):
        # Without a notification area the icon is added but not shown, and adding it does not
        # wait for a tray that is not there.
        self.assertEqual(demo.ask("area", "AREA"), "AREA 0")
        started = time.monotonic()
        self.assertEqual(demo.ask("add", "ADDED"), "ADDED 1 SHOWN 0")
        self.assertLess(time.monotonic() - started, 1.5)
        self.assertIsNone(icon_window(desktop))

    def menus_at_a_point(self, desktop, demo):
        # The menu's top-left corner lies at the point; the keyboard chooses its second item. A
        # key lost on the way chooses another item or none: the menu is then opened again (after
        # Escape, where a lost Enter left it open) and the keys are given again.
        def choose_second_with_keys():
            if popup_menu(desktop):
                act_until_done(lambda: desktop.run("xdotool", "key", "Escape"), lambda: popup_menu(desktop) is None)
            demo.command("menu 300 200")
            self.assertEqual(demo.line("MENU"), "MENU 300 200")
            menu = wait_for(lambda: popup_menu(desktop))
            self.assertIsNotNone(menu, "no popup menu appeared")
            self.assertEqual(menu[:2], (300, 200))
            desktop.screenshot(os.path.join(artifacts_dir(), "desktop-services-menu.png"))
            desktop.run("xdotool", "key", "Down", "Down", "Return")

        chosen = []

        def second_chosen():
            line = demo.take("CHOSEN")
            if line:
                chosen.append(line)
            return line == "CHOSEN 2037"
        self.assertTrue(act_until(choose_second_with_keys, second_chosen), f"chosen: {chosen}")
        self.assertTrue(wait_for(lambda: popup_menu(desktop) is None))

        # Near the screen's corner the menu moves to stay whole; a click elsewhere dismisses it.
        demo.command("menu 1275 795")
        menu = wait_for(lambda: popup_menu(desktop))
        self.assertIsNotNone(menu, "no popup menu appeared")
        x, y, width, height = menu
        self.assertLessEqual(x + width, SCREEN[0])
        self.assertLessEqual(y + height, SCREEN[1])
        self.assertTrue(act_until_done(lambda: desktop.run("xdotool", "mousemove", "600", "100", "click", "1"),
                                       lambda: popup_menu(desktop) is None), "a click elsewhere left the menu open")
        self.assertEqual(demo.line("CHOSEN"), "CHOSEN 0")

    def icon_in_the_panel(self, desktop, demo):
        # The icon added before the tray started docks into it now.
        self.assertEqual(demo.ask("area", "AREA"), "AREA 1")
        icon = wait_for(lambda: icon_window(desktop))
        self.assertIsNotNone(icon, "the icon did not dock into the tray")
        geometry = desktop.window_geometry(icon)
        self.assertGreaterEqual(geometry[1], SCREEN[1] - PANEL_HEIGHT, f"icon at {geometry}, not in the panel")
        desktop.screenshot(os.path.join(artifacts_dir(), "desktop-services-tray.png"))

        # A left click reaches the owner as its notification, with the icon id. Each click below
        # is given again while its first sign (a notification, a menu, a choice) did not come.
        notified = act_until(lambda: desktop.run("xdotool", "mousemove", *map(str, centre(geometry)), "click", "1"),
                             lambda: demo.take("NOTIFY"))
        self.assertEqual(notified, "NOTIFY 128 lbuttondown")
        self.assertEqual(demo.line("NOTIFY"), "NOTIFY 128 lbuttonup")

        # A right click opens the owner's menu at the pointer; clicking its item chooses it.
        self.assertEqual(act_until(lambda: desktop.run("xdotool", "click", "3"), lambda: demo.take("NOTIFY")),
                         "NOTIFY 128 rbuttondown")
        self.assertEqual(demo.line("NOTIFY"), "NOTIFY 128 rbuttonup")
        self.assertEqual(demo.line("MENU"), "MENU %d %d" % centre(geometry))
        menu = wait_for(lambda: popup_menu(desktop))
        self.assertIsNotNone(menu, "no popup menu appeared")
        self.assertEqual(act_until(lambda: desktop.run("xdotool", "mousemove", *map(str, centre(menu)), "click", "1"),
                                   lambda: demo.take("CHOSEN")), "CHOSEN 2")

        # Escape dismisses it.
        self.assertTrue(act_until_done(
            lambda: desktop.run("xdotool", "mousemove", *map(str, centre(geometry)), "click", "3"),
            lambda: popup_menu(desktop)), "no popup menu appeared")
        self.assertTrue(act_until_done(lambda: desktop.run("xdotool", "key", "Escape"),
                                       lambda: popup_menu(desktop) is None), "Escape left the menu open")
        self.assertEqual(demo.line("CHOSEN"), "CHOSEN 0")

        # Deleted, the icon leaves the tray; added with the tray running, it is there at once.
        self.assertEqual(demo.ask("delete", "DELETED"), "DELETED 1")
        self.assertTrue(wait_for(lambda: icon_window(desktop) is None), "the icon stayed in the tray")
        self.assertEqual(demo.ask("add", "ADDED"), "ADDED 1 SHOWN 1")
        self.assertIsNotNone(icon_window(desktop))
        self.assertEqual(demo.ask("add", "ADDED"), "ADDED 0 SHOWN 1")  # once only


def png_1x1():
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(b"\x00\xe0\x80\x20\xff")) + chunk(b"IEND", b""))


class CountingServer:
    """A page that sets a cookie and shows a picture the browser may keep for a day, on
    127.0.0.1; it logs each request's path and Cookie header."""

    PICTURE = png_1x1()

    def __init__(self):
        self.log = []
        self.lock = threading.Lock()
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                with server.lock:
                    server.log.append((self.path, self.headers.get("Cookie", "")))
                if self.path.startswith("/page"):
                    body = b"<html><body><img src='/picture.png'></body></html>"
                    self.send_response(200)
                    self.send_header("Content-Type", "text/html")
                    self.send_header("Cache-Control", "no-store")
                    self.send_header("Set-Cookie", "login=player1; Max-Age=86400; Path=/")
                elif self.path == "/picture.png":
                    body = CountingServer.PICTURE
                    self.send_response(200)
                    self.send_header("Content-Type", "image/png")
                    self.send_header("Cache-Control", "public, max-age=86400")
                else:
                    body = b""
                    self.send_response(404)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.httpd.shutdown()
        self.httpd.server_close()
        self.thread.join(5)

    def url(self, path):
        return f"http://127.0.0.1:{self.httpd.server_address[1]}{path}"

    def requests(self, path):
        with self.lock:
            return [cookie for p, cookie in self.log if p == path]


def cached_files(folder):
    """The entries of WebKit's disk cache under `folder`: the files of its records."""
    records = os.path.join(folder, "WebKitCache")
    found = []
    for root, _, files in os.walk(records):
        if os.sep + "Records" + os.sep in root + os.sep:
            found += [os.path.join(root, f) for f in files]
    return found


class BrowserCache(unittest.TestCase):
    def test_cleaning_empties_the_cache_and_keeps_the_cookie(self):
        need("Xvfb")
        with Desktop(*SCREEN) as desktop, tempfile.TemporaryDirectory() as home, CountingServer() as server:
            cache_home = os.path.join(home, "cache")
            demo = Program(desktop.env(HOME=home, XDG_CACHE_HOME=cache_home,
                                       XDG_DATA_HOME=os.path.join(home, "data")))
            folder = os.path.join(cache_home, PROGRAM_NAME)
            try:
                self.assertEqual(demo.ask("navigate " + server.url("/page?1"), "DOCUMENT"),
                                 "DOCUMENT " + server.url("/page?1"))
                self.assertEqual(len(server.requests("/picture.png")), 1)
                self.assertTrue(wait_for(lambda: cached_files(folder)), f"nothing cached in {folder}")

                # Kept: another page with the same picture does not fetch it again.
                demo.ask("navigate " + server.url("/page?2"), "DOCUMENT")
                self.assertEqual(len(server.requests("/picture.png")), 1)

                self.assertEqual(demo.ask("clean", "CLEANED"), "CLEANED 1")
                self.assertEqual(cached_files(folder), [])

                # Gone: the next page fetches the picture again, and the cookie is still sent.
                demo.ask("navigate " + server.url("/page?3"), "DOCUMENT")
                self.assertEqual(len(server.requests("/picture.png")), 2)
                self.assertIn("login=player1", server.requests("/page?3")[0])
            finally:
                demo.close()

    def test_a_cookie_with_an_expiry_lasts_into_the_next_run(self):
        need("Xvfb")
        with Desktop(*SCREEN) as desktop, tempfile.TemporaryDirectory() as home, CountingServer() as server:
            env = desktop.env(HOME=home, XDG_CACHE_HOME=os.path.join(home, "cache"),
                              XDG_DATA_HOME=os.path.join(home, "data"))
            for run, page in enumerate(("/page?first-run", "/page?second-run")):
                demo = Program(env)
                try:
                    demo.ask("navigate " + server.url(page), "DOCUMENT")
                finally:
                    demo.close()
                self.assertEqual(demo.process.returncode, 0, f"run {run + 1}")
            self.assertNotIn("login=player1", server.requests("/page?first-run")[0])
            self.assertIn("login=player1", server.requests("/page?second-run")[0])


if __name__ == "__main__":
    unittest.main()
